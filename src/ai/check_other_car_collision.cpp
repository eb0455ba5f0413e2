// Side contact: another AI driver moves this car's steering target.
#include "ai/check_other_car_collision.h"

#include "ai/car_ai.h"
#include "platform/assets/field_traits.h"

namespace vexa_game {

void CheckOtherCarCollision::reflect(vexa::Fields<CheckOtherCarCollision>& f) {
    f("car", &CheckOtherCarCollision::car)("CarTarget", &CheckOtherCarCollision::CarTarget);
}

void CheckOtherCarCollision::ChangeCarTargetPosition(float NewPosX) {
    if (CarTarget) CarTarget->transform().setLocalPosition({NewPosX, 0, 0});
}

} // namespace vexa_game
