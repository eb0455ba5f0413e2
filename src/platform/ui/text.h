#pragma once
#include <string>

#include "platform/core/color.h"
#include "platform/core/component.h"

namespace vexa {

template <class T> class Fields;

enum class TextAnchor { UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

// A UI label. "<color=#RRGGBBAA>...</color>" and "\n" are understood when drawn.
class Text : public Component {
public:
    static void reflect(Fields<Text>& f);
    std::string text;
    int fontSize = 24;          // reference pixels
    Color color = Color::white();
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool richText = true;
};

} // namespace vexa
