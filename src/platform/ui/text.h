#pragma once
#include <string>

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace vexa {

template <class T> class Fields;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Scene files name these by their names ("MiddleLeft") in ui_enum_traits.h; any other
// file reading such a field must use that definition.
template <class T> struct FieldTraits;
template <> struct FieldTraits<TextAnchor>;

// A UI label, drawn in DejaVu Sans inside its rectangle. With richText,
// "<color=#RRGGBBAA>...</color>" colours what it encloses; "\n" breaks the line.
class Text : public Component {
public:
    static void reflect(Fields<Text>& f);
    std::string text;
    int fontSize = 24; // reference pixels
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool richText = true;
    bool wrap = true;           // break lines at spaces to stay inside the rectangle's width
    bool raycastTarget = false; // labels let the pointer through to what is behind them
};

} // namespace vexa
