#pragma once

#include "platform/core/vector.h"

namespace vexa {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// A finger as the game sees it this frame. An ended touch is reported for
// exactly one frame with phase Ended.
struct Touch {
    int fingerId = 0;     // small number, reused once the finger lifts
    Vector2 position;     // pixels from the bottom-left corner
    TouchPhase phase = TouchPhase::Began;
};

} // namespace vexa
