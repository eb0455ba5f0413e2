/*
 * Turns the object a little each frame; dir is not normalised, so a length of 2 at speed 10 gives
 * 20 degrees per second.
 */
#include "menu/simple_rotation.h"

#include "platform/assets/field_traits.h"

namespace vexa_game {

void SimpleRotation::reflect(vexa::Fields<SimpleRotation>& f) {
    f("speed", &SimpleRotation::speed)("dir", &SimpleRotation::dir);
}

void SimpleRotation::update() {
    transform().rotate(dir * (time().deltaTime * static_cast<float>(speed)), vexa::Space::World);
}

} // namespace vexa_game
