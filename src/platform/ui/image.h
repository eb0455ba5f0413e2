#pragma once
#include <string>

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace vexa {

template <class T> class Fields;

enum class FillMethod { None, Horizontal, Vertical, Radial360 };

// A UI picture: a named sprite (drawn from shapes) tinted by colour, or plain colour.
class Image : public Component {
public:
    static void reflect(Fields<Image>& f);
    std::string sprite;       // empty: a plain rectangle of the colour
    Color color = Color::white();
    FillMethod fillMethod = FillMethod::None;
    float fillAmount = 1;     // 0..1 of the picture shown
    bool raycastTarget = true;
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
