#pragma once
#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/vector.h"

namespace vexa {

template <class T> class Fields;

// A copy of the object's text drawn behind it, moved by effectDistance
// (reference pixels, y up), so a label stays readable over a bright picture.
// Its alpha is multiplied by the text's.
class Shadow : public Component {
public:
    static void reflect(Fields<Shadow>& f);
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
};

// Four such copies, one toward each diagonal: a rim all round the letters.
class Outline : public Shadow {
public:
    static void reflect(Fields<Outline>& f);
};

} // namespace vexa
