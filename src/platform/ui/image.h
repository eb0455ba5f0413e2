#pragma once
#include <string>

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace vexa {

template <class T> class Fields;

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// Scene files name these by their names ("Radial360") in ui_enum_traits.h; any other
// file reading such a field must use that definition.
template <class T> struct FieldTraits;
template <> struct FieldTraits<FillMethod>;

// A UI picture: a named sprite (drawn from shapes, see ui_sprites.h) tinted
// by colour, or plain colour. With a fill method only fillAmount of it shows.
class Image : public Component {
public:
    static void reflect(Fields<Image>& f);
    std::string sprite; // empty: a plain rectangle of the colour
    Color color = Color::white();
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;        // 0..1 of the picture shown
    int fillOrigin = 0;          // Horizontal: 0 left, 1 right; Vertical: 0 bottom, 1 top;
                                 // Radial360: 0 bottom, 1 right, 2 top, 3 left
    bool fillClockwise = true;   // Radial360
    bool preserveAspect = false; // a sprite keeps its shape, centred in the rectangle
    bool raycastTarget = true;

    // Set by widgets to show their state, not by files: multiplied with color,
    // and a sprite shown instead of `sprite` when not empty.
    Color tint = Color::white();
    std::string overrideSprite;
};

// Alpha, interaction and pointer hits for a whole UI branch.
class CanvasGroup : public Component {
public:
    static void reflect(Fields<CanvasGroup>& f);
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};

} // namespace vexa
