#pragma once
#include "platform/core/color.h"
#include "platform/core/component.h"

namespace vexa {

template <class T> class Fields;

// Normalised viewport rectangle: (0,0) bottom-left, (1,1) top-right. It may
// reach outside the screen; only the visible part is drawn, cropped.
struct ViewportRect {
    float x = 0, y = 0, width = 1, height = 1;
};

// A view into the scene. Cameras draw in ascending depth into one frame.
class Camera : public Component {
public:
    static void reflect(Fields<Camera>& f);
    float fieldOfView = 60;   // degrees, vertical
    float nearClipPlane = 0.05f;
    float farClipPlane = 500;
    float depth = 0;
    Color backgroundColor{0.45f, 0.62f, 0.85f, 1};
    bool clearColor = true;   // false: draw over what earlier cameras drew (clear depth only)
    ViewportRect rect;
};

} // namespace vexa
