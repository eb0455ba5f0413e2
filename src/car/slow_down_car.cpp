/*
 * Brakes a car that drives forward toward something close ahead. Start finds the controller by
 * climbing the hierarchy, and each fixed step casts a ray from refObj and scales the body's
 * velocity down on a hit.
 */
#include "car/slow_down_car.h"

#include "car/car_controller.h"
#include "platform/assets/field_traits.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"

namespace vexa_game {

namespace {

constexpr float kSpeedKeptPerStep = 0.9f;

} // namespace

void SlowDownCar::reflect(vexa::Fields<SlowDownCar>& f) {
    f("refObj", &SlowDownCar::refObj)("carControl", &SlowDownCar::carControl)("rayDistance", &SlowDownCar::rayDistance)(
        "force", &SlowDownCar::force)("myLayer", &SlowDownCar::myLayer);
}

void SlowDownCar::start() {
    // The probe sits three levels below the car.
    const Transform* t = &transform();
    // The climb stops early if a parent is missing; carControl then keeps the value it had.
    for (int i = 0; i < 3 && t; ++i) t = t->parent();
    if (t) carControl = t->gameObject().getComponent<CarController>();
}

void SlowDownCar::fixedUpdate() {
    if (!refObj || !carControl || !carControl->rb) return;
    auto* world = physics_.find(*this);
    if (!world) return;
    const Transform& ray = refObj->transform();
    vexa::RaycastHit hit;
    // The loss compounds with each step that hits: 10 units/s becomes 9, then 8.1, and about 3.5
    // after ten steps.
    if (carControl->b_CarMoveForward && world->raycast(ray.position(), ray.forward(), hit, rayDistance, myLayer))
        carControl->rb->setVelocity(carControl->rb->velocity() * kSpeedKeptPerStep);
}

} // namespace vexa_game
