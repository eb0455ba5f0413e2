/*
 * Advances a time from 0 to 1 while the start flag is set and scales the element by the two curves
 * at that time. A replay needs tmpTime put back to 0 as well as the flag.
 */
#include "menu/simple_scale.h"

#include "platform/assets/field_traits.h"

namespace vexa_game {

void SimpleScale::reflect(vexa::Fields<SimpleScale>& f) {
    f("speed", &SimpleScale::speed)("curveX", &SimpleScale::curveX)("curveY", &SimpleScale::curveY)(
        "tmpTime", &SimpleScale::tmpTime)("rectTransform", &SimpleScale::rectTransform)(
        "startAnimation", &SimpleScale::startAnimation);
}

void SimpleScale::update() {
    if (!startAnimation) return;
    tmpTime = vexa::mathf::moveTowards(tmpTime, 1.f, time().deltaTime * static_cast<float>(speed));
    if (rectTransform) rectTransform->setLocalScale({curveX.evaluate(tmpTime), curveY.evaluate(tmpTime), 1});
    // The step stops at exactly 1, so the equality holds, and the final scale has already been
    // applied.
    if (tmpTime == 1) startAnimation = false;
}

} // namespace vexa_game
