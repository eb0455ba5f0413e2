#pragma once
#include "platform/core/component.h"
#include "platform/core/vector.h"

namespace vexa {

template <class T> class Fields;

// A soft dark disc on the ground under the object: the cheap shadow of the
// low-poly look. The ground is found by the renderer's ground probe (a ray
// straight down) and, where that finds nothing, taken at groundHeight.
class BlobShadow : public Component {
public:
    static void reflect(Fields<BlobShadow>& f);
    Vector2 size{0.5f, 0.5f}; // units: width (object's x) and length (object's z) of the disc
    float opacity = 0.5f;     // 0..1 darkness at the centre
    bool useRay = true;       // ask the ground probe; false: always at groundHeight
    float rayLength = 3;      // units below the object that the probe looks
    float groundHeight = 0;   // world y of the ground when the probe finds nothing
    float fadeHeight = 2;     // units above the ground at which the disc has faded out
};

} // namespace vexa
