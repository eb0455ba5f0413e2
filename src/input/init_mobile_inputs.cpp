/*
 * Stores the controller of a given car, which the touch buttons then fetch through their grpInputs
 * pointer.
 */
#include "input/init_mobile_inputs.h"

#include "car/car_controller.h"
#include "platform/assets/field_traits.h"

namespace vexa_game {

void InitMobileInputs::reflect(vexa::Fields<InitMobileInputs>& f) {
    f("carController", &InitMobileInputs::carController);
}

void InitMobileInputs::F_InitMobileButtons(GameObject* car) {
    // A null car clears the pointer.
    carController = car ? car->getComponent<CarController>() : nullptr;
}

} // namespace vexa_game
