/*
 * Starts a timer when something enters the roof trigger and asks the car to respawn if the timer
 * runs out. Leaving the trigger stops the timer by its routine name, so the name must match in
 * both places.
 */
#include "car/check_car_on_his_back.h"

#include "car/car_controller.h"
#include "car/count_unpaused.h"
#include "platform/assets/field_traits.h"
#include "platform/physics/box_collider.h"
#include "state/scene_names.h"

namespace vexa_game {

void CheckCarOnHisBack::reflect(vexa::Fields<CheckCarOnHisBack>& f) {
    f("carController", &CheckCarOnHisBack::carController)("b_Pause", &CheckCarOnHisBack::b_Pause)(
        "boxCollider", &CheckCarOnHisBack::boxCollider);
}

void CheckCarOnHisBack::start() { boxCollider = getComponent<vexa::BoxCollider>(); }

void CheckCarOnHisBack::onTriggerEnter(vexa::Collider& other) {
    // The start line and the AI's zones are crossed, not touched.
    const GameObject& o = other.gameObject();
    // boxCollider is null until start has run, so earlier contacts are ignored.
    if (!boxCollider || !gameObject().activeInHierarchy() || o.compareTag(kTag_TriggerStart) ||
        o.compareTag(kTag_TriggerAI) || !boxCollider->enabled())
        return;
    // Each contact counts on its own.
    startRoutine("CarOnBackTimer", CarOnBackTimer());
}

void CheckCarOnHisBack::onTriggerExit(vexa::Collider&) { stopRoutine("CarOnBackTimer"); }

// The count is local to the routine, so each contact starts from 0. If a second timer runs out
// during a respawn, RespawnTheCar returns early.
Routine CheckCarOnHisBack::CarOnBackTimer() {
    float timer = 0;
    co_await countUnpaused(timer, kTimeOnRoof, b_Pause, time());
    if (carController) carController->RespawnTheCar();
}

void CheckCarOnHisBack::Pause() { b_Pause = true; }

} // namespace vexa_game
