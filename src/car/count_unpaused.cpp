/*
 * Moves a caller's clock to its end across frames; the clock, pause flag and time are held by
 * reference, so they must outlive the routine.
 */
#include "car/count_unpaused.h"

#include "platform/core/mathf.h"

namespace vexa_game {

vexa::Routine countUnpaused(float& clock, float end, const bool& paused, const vexa::Time& time, float rate,
                            std::function<void()> afterMove) {
    while (clock != end) {
        if (!paused) {
            clock = vexa::mathf::moveTowards(clock, end, rate * time.deltaTime);
            if (afterMove) afterMove();
        }
        co_await vexa::nextFrame();
    }
}

} // namespace vexa_game
