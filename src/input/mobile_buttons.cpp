/*
 * Turns touches on one screen button into calls on a car controller. start hooks up the two
 * pointer events; each handler then makes sure a car is known and acts on every flag that is set,
 * so one button can stand for several controls. The car is looked up at touch time because
 * grpInputs may receive its car after start has run.
 */
#include "input/mobile_buttons.h"

#include "car/car_controller.h"
#include "input/init_mobile_inputs.h"
#include "platform/assets/field_traits.h"
#include "platform/ui/event_trigger.h"

namespace vexa_game {

void MobileButtons::reflect(vexa::Fields<MobileButtons>& f) {
    f("grpInputs", &MobileButtons::grpInputs)("carController", &MobileButtons::carController)(
        "btn_Left", &MobileButtons::btn_Left)("btn_Right", &MobileButtons::btn_Right)(
        "btn_Accelerate", &MobileButtons::btn_Accelerate)("btn_Break", &MobileButtons::btn_Break)(
        "btn_Respawn", &MobileButtons::btn_Respawn);
}

void MobileButtons::start() {
    auto* trigger = getComponent<vexa::EventTrigger>();
    if (!trigger) trigger = &gameObject().addComponent<vexa::EventTrigger>();
    trigger->addEntry(vexa::EventTriggerType::PointerDown)
        .callback.addListener([this](const vexa::PointerEventData& e) { OnPointerDownDelegate(e); });
    trigger->addEntry(vexa::EventTriggerType::PointerUp)
        .callback.addListener([this](const vexa::PointerEventData& e) { OnPointerUpDelegate(e); });
}

void MobileButtons::findCar() {
    // A controller that is already set wins over the one in grpInputs.
    if (!carController && grpInputs) carController = grpInputs->carController;
}

void MobileButtons::OnPointerDownDelegate(const vexa::PointerEventData&) {
    findCar();
    // Without a car the touch is dropped, and the next touch looks again.
    if (!carController) return;
    if (btn_Left) carController->Btn_LeftActivate();
    if (btn_Right) carController->Btn_RightActivate();
    if (btn_Accelerate) carController->Btn_AccelerationActivate();
    if (btn_Break) carController->Btn_BreakActivate();
    if (btn_Respawn) carController->Btn_Respawn();
}

void MobileButtons::OnPointerUpDelegate(const vexa::PointerEventData&) {
    findCar();
    if (!carController) return;
    // Respawn acts once on the press, so it has no counterpart here.
    if (btn_Left) carController->Btn_LeftDeactivate();
    if (btn_Right) carController->Btn_RightDeactivate();
    if (btn_Accelerate) carController->Btn_AccelerationDeactivate();
    if (btn_Break) carController->Btn_BreakDeactivate();
}

} // namespace vexa_game
