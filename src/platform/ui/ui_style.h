#pragma once
// One look for every screen: a data asset with the palette, the type sizes,
// the spacing and the sounds, and a component that gives an object's image,
// text and widget their values from it by role name. Pages name roles
// ("primary", "button"), never raw numbers.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/assets/component_registry.h"
#include "platform/core/color.h"

namespace vexa {

template <class T> class Fields;

class UiStyle : public DataAsset {
public:
    static void reflect(Fields<UiStyle>& f);
    // Palette (sRGB).
    Color background{0.055f, 0.102f, 0.169f, 0.7f};
    Color panel{0.086f, 0.149f, 0.239f, 0.92f};
    Color panelBorder{0.169f, 0.267f, 0.4f, 1};
    Color primary{1.0f, 0.353f, 0.122f, 1};
    Color primaryPressed{0.851f, 0.263f, 0.059f, 1};
    Color secondary{0.169f, 0.267f, 0.4f, 1};
    Color text{0.957f, 0.969f, 0.984f, 1};
    Color textSecondary{0.663f, 0.722f, 0.8f, 1};
    Color textDisabled{0.373f, 0.435f, 0.525f, 1};
    Color good{0.22f, 0.827f, 0.624f, 1};
    Color gold{1.0f, 0.784f, 0.239f, 1};
    Color money{0.482f, 0.89f, 0.416f, 1};
    Color locked{0.541f, 0.588f, 0.659f, 1};
    Color podium1{1.0f, 0.784f, 0.239f, 1};
    Color podium2{0.788f, 0.827f, 0.871f, 1};
    Color podium3{0.878f, 0.541f, 0.31f, 1};
    // Type, in reference pixels.
    int titleSize = 64;
    int headingSize = 40;
    int buttonSize = 34;
    int bodySize = 30;
    int hintSize = 24;
    // Layout, in reference pixels.
    float safeMargin = 64;
    float gutter = 24;
    float rowHeight = 56;
    int visibleRows = 8;
    float cardCorner = 16;
    // Selection.
    float outlineWidth = 4;
    float selectedScale = 1.04f;
    float pulsePeriod = 1.6f; // s
    // Motion and sound.
    float popInSeconds = 0.2f;
    std::string clickSound = "click";
    std::string stampSound = "stamp";
    std::string clickVolumeKey = "Clik_volume";

    // A palette colour or a type size by its field name ("primary", "buttonSize").
    std::optional<Color> color(std::string_view name) const;
    std::optional<int> fontSize(std::string_view name) const;
};

// Gives the object's parts their look from a style: the Image's colour, the
// Text's colour and size, a widget's state tints (normal the colour, pressed
// "primaryPressed", disabled "textDisabled") and an event system's selection
// mark. Empty roles leave that part as the file set it. An unknown role is
// named once in the log.
class StyleRole : public Component {
public:
    static void reflect(Fields<StyleRole>& f);
    std::shared_ptr<UiStyle> style;
    std::string imageColor;  // palette name
    std::string textColor;   // palette name, for the Text on this object
    std::string fontSize;    // "titleSize", "headingSize", "buttonSize", "bodySize" or "hintSize"
    bool applyToChildren = false; // texts of the children too (a button's label)

    void awake() override;
    void apply();
};

} // namespace vexa
