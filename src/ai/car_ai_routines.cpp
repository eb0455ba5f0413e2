// AI driver: the waiting routines (stuck recovery, contact pause, side-by-side decision).
#include <functional>

#include "ai/car_ai.h"
#include "ai/check_other_car_collision.h"
#include "car/car_controller.h"

namespace vexa_game {

namespace {
constexpr float kForceDrop = 80;     // N taken off the drive force during a decision, per second
constexpr float kSideStep = 0.15f;   // units of target offset
constexpr float kHardContact = 5;    // units/s, harder contacts hold the car longer
} // namespace

vexa::Routine CarAI::countTo(float& clock, float end, std::function<void()> eachFrame) {
    while (clock < end) {
        co_await vexa::nextFrame();
        if (b_Pause) continue;
        clock = vexa::mathf::moveTowards(clock, end, time().deltaTime);
        if (eachFrame) eachFrame();
    }
}

vexa::Routine CarAI::WaitBeforeGoBackward() {
    b_endBackward = true;
    float t = 0;
    co_await countTo(t, carWaitBeforeBackwardDuration);
    if (HowManyTimeCarCantMove == 3) {
        print("Car need to be respawn");
        if (carController) carController->RespawnTheCar();  // stops this routine once it next waits
        HowManyTimeCarCantMove = 0;
    } else if (carController && carController->_localVelovity() >= kStuckSpeed) {
        HowManyTimeCarCantMove = 0;
    } else {
        print("Car need to go Backward");
        ++HowManyTimeCarCantMove;
        CarMoveForward = false;
        t = 0;
        co_await countTo(t, carBackwardDuration);
    }
    CarMoveForward = true;
    b_endBackward = false;
    b_DisableRotation = false;
}

vexa::Routine CarAI::WaitAfterContact() {
    impact = impact > kHardContact ? 1.f : 0.5f;  // s
    float t = 0;
    co_await countTo(t, impact);
    b_contactWithOtherCar = false;
}

vexa::Routine CarAI::Take_Decision_Because_Car_Touch_Other_Car_On_His_Right() {
    // The flank ray may have hit any of the other car's colliders; its side-contact component
    // sits on one of them.
    auto otherCar = [this]() -> CheckOtherCarCollision* {
        if (!SecondCarOnRight) return nullptr;
        if (auto* c = SecondCarOnRight->getComponent<CheckOtherCarCollision>()) return c;
        auto* car = SecondCarOnRight->getComponentInParent<CarController>();
        return car ? car->gameObject().getComponentInChildren<CheckOtherCarCollision>() : nullptr;
    };
    WaitBeforeTakingDecision = 0;
    co_await countTo(WaitBeforeTakingDecision, 1);
    if (allowRandomValues) {
        if (Target) Target->transform().setLocalPosition({-kSideStep, 0, 0});
        if (auto* other = otherCar()) other->ChangeCarTargetPosition(kSideStep);
    }
    // The lowered force goes to the car through its driver input; the car's own Force stays.
    const float force = carController ? driveForce_.value_or(carController->Force) : 0.f;
    co_await countTo(WaitBeforeTakingDecision, 4, [this, force] {
        if (carController)
            driveForce_ = vexa::mathf::moveTowards(driveForce_.value_or(carController->Force), force - kForceDrop,
                                                   kForceDrop * time().deltaTime);
    });
    if (carController && force == carController->Force) driveForce_.reset();
    else if (carController) driveForce_ = force;
    if (allowRandomValues) {
        if (Target) Target->transform().setLocalPosition({0, 0, 0});
        if (auto* other = otherCar()) other->ChangeCarTargetPosition(0);
    }
    WaitBeforeTakingDecision = 0;
}

} // namespace vexa_game
