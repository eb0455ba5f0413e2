#pragma once
// The car's waiting loops: a clock that stands still while the car is paused.
#include <functional>

#include "platform/core/routine.h"
#include "platform/core/time.h"

namespace vexa_game {

// Until `clock` reaches `end`: unless `paused`, moves it toward `end` by `rate` per second
// of the frame and runs `afterMove`; then waits for the next frame. The first move comes at
// once, with the time of the frame or fixed step the wait began in.
vexa::Routine countUnpaused(float& clock, float end, const bool& paused, const vexa::Time& time,
                            float rate = 1, std::function<void()> afterMove = {});

} // namespace vexa_game
