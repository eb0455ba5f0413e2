/*
 * Goes through the objects tagged as cars and has each CarController found there update its
 * inputs, skipping a tagged object that lacks the component.
 */
#include "input/update_car_setting_in_ui.h"


#include "car/car_controller.h"
#include "platform/assets/field_traits.h"
#include "state/scene_names.h"

namespace vexa_game {

void UpdateCarSettingInUI::reflect(vexa::Fields<UpdateCarSettingInUI>&) {}

void UpdateCarSettingInUI::updateAllCarInputsWhenExitInputMenu() {
    for (GameObject* o : engine().findGameObjectsWithTag(kTag_Car))
        if (CarController* car = o->getComponent<CarController>()) car->UpdateCarInputs();
}

} // namespace vexa_game
