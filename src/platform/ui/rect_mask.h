#pragma once
#include "platform/core/component.h"

namespace vexa {

template <class T> class Fields;

// Clips everything below its object to its rectangle, in drawing and in
// pointer hits (a scroll view's viewport).
class RectMask : public Component {
public:
    static void reflect(Fields<RectMask>& f);
};

} // namespace vexa
