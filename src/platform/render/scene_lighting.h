#pragma once
#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/vector.h"

namespace vexa {

template <class T> class Fields;

// Sun, ambient light, fog and sky horizon of a scene. The renderer uses the
// first active one it finds and these defaults when there is none. The sky
// runs from horizonColor up to skyColor (each camera's backgroundColor while
// skyColor is fully transparent); fog fades to horizonColor, so far things
// melt into the horizon.
class SceneLighting : public Component {
public:
    static void reflect(Fields<SceneLighting>& f);
    Vector3 sunDirection{-0.35f, -0.8f, 0.45f}; // the way the light travels (need not be unit length)
    Color sunColor{1.0f, 0.95f, 0.85f, 1};      // intensity times colour
    Color skyAmbient{0.5f, 0.55f, 0.62f, 1};    // ambient on surfaces facing up
    Color groundAmbient{0.3f, 0.29f, 0.27f, 1}; // ambient on surfaces facing down
    Color horizonColor{0.8f, 0.86f, 0.92f, 1};  // fog and the sky at the horizon
    float fogStart = 30;                        // units from the camera where fog begins
    float fogEnd = 110;                         // units where everything is fog
    bool fog = true;
    Color skyColor{0, 0, 0, 0};                 // top of the sky; alpha 0 leaves it to the cameras
};

} // namespace vexa
