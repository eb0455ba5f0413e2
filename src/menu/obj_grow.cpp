/*
 * Multiplies the starting width and height by a looping curve value each frame.
 */
#include "menu/obj_grow.h"

#include <cmath>

#include "platform/assets/field_traits.h"

namespace vexa_game {

void objGrow::reflect(vexa::Fields<objGrow>& f) {
    f("curve", &objGrow::curve)("t", &objGrow::t)("speed", &objGrow::speed)("startScale", &objGrow::startScale);
}

void objGrow::start() { startScale = transform().localScale(); }

void objGrow::update() {
    t += time().deltaTime * speed;
    // The remainder keeps the curve position below 1: t of 2.25 reads it at 0.25.
    const float k = curve.evaluate(std::fmod(t, 1.f));
    transform().setLocalScale({startScale.x * k, startScale.y * k, 1});
}

} // namespace vexa_game
