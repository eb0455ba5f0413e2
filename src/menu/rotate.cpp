/*
 * Turns the object about its own z axis at a rate copied in start, so later changes to rotateSpeed
 * have no effect on it.
 */
#include "menu/rotate.h"

#include "platform/assets/field_traits.h"

namespace vexa_game {

void Rotate::reflect(vexa::Fields<Rotate>& f) { f("rotateSpeed", &Rotate::rotateSpeed); }

void Rotate::start() { rate_ = {0, 0, rotateSpeed}; }

void Rotate::update() { transform().rotate(rate_ * time().smoothDeltaTime, vexa::Space::Self); }

} // namespace vexa_game
