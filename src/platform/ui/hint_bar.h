#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/input/input_service.h"
#include "platform/ui/text.h"

namespace vexa {

template <class T> class Fields;
class HintAction;
class UiStyle;

// The bar of key hints along the bottom of a page: its active HintAction
// children in a row, each its glyphs then its words, showing the keyboard's
// keys or the pad's buttons after whichever the player used last. When the
// row is wider than the bar, glyphs and words shrink together until it fits.
// An action whose component is switched off shows nothing.
// Colours come from the style (key caps "textSecondary", legends
// "background" made opaque, A "good", Y "gold"). It lays itself out again
// only when the device, a label's words or the screen size change.
class HintBar : public Component {
public:
    static void reflect(Fields<HintBar>& f);
    std::shared_ptr<UiStyle> style;
    float glyphSize = 36;   // reference pixels, a glyph's height
    float spacing = 40;     // reference pixels between two actions
    float labelGap = 10;    // reference pixels between the glyphs and the words
    TextAnchor alignment = TextAnchor::MiddleLeft; // its column places the row

    void lateUpdate() override;
    // Lays the row out now for this device.
    void arrange(DeviceKind device);
    DeviceKind shownDevice() const { return shown_; }
    float scale() const { return scale_; } // the shrink of the last layout (1: none)

private:
    std::vector<HintAction*> actions() const;
    float availableWidth() const; // reference pixels

    DeviceKind shown_ = DeviceKind::Keyboard;
    std::vector<std::string> seenLabels_;
    int seenWidth_ = -1, seenHeight_ = -1;
    bool laidOut_ = false;
    float scale_ = 1;
};

} // namespace vexa
