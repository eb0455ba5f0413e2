// AI driver: turning round when the car faces against the route.
#include <algorithm>

#include "ai/car_ai.h"
#include "car/car_controller.h"
#include "car/car_path_follow.h"

namespace vexa_game {

bool CarAI::facingAgainstRoute() const {
    const CarPathFollow* follow = getComponent<CarPathFollow>();
    if (!follow || !follow->pathExist) return false;
    const Vector3 heading = transform().forward();
    const Vector3 route = follow->progressPoint.direction;
    return heading.x * route.x + heading.z * route.z < 0;
}

void CarAI::endTurnRound() {
    wrongWayClock_ = 0;
    alongClock_ = 0;
    blockedClock_ = 0;
    backUpClock_ = 0;
    turnSide_ = 0;
}

void CarAI::CheckWrongWay() {
    if (b_Pause) return;
    const float dt = time().deltaTime;
    facingBack_ = !carController->raceIsFinished && facingAgainstRoute();
    if (!facingBack_) {
        // A car crabbing along a wall can face along the route for a moment: the turn-round ends
        // only once it has kept facing along for a while.
        alongClock_ += dt;
        if (alongClock_ >= kTurnedRoundTime || carController->raceIsFinished) endTurnRound();
        return;
    }
    alongClock_ = 0;
    wrongWayClock_ += dt;
    if (wrongWayClock_ >= kWrongWayLimit) {
        print("Car need to be respawn");
        endTurnRound();
        carController->RespawnTheCar();
        return;
    }
    if (wrongWayClock_ < kTurnRoundDelay) return;
    if (turnSide_ == 0) {
        // The side is kept for the whole turn: with the target straight behind, the side to it flickers.
        GameObject* nose = carController->frontCapsuleCollider;
        const Vector3 from = nose ? nose->transform().position() : transform().position();
        const Vector3 to = Target ? Target->transform().position() - from : -transform().forward();
        turnSide_ = AngleDir(transform().forward(), to, transform().up()) < 0 ? -1.f : 1.f;
    }
    if (backUpClock_ > 0) {
        backUpClock_ = std::max(0.f, backUpClock_ - dt);
        return;
    }
    // Blocked: too slow to turn, or with its nose at something it would only push along.
    const bool blocked = carController->_localVelovity() < kStuckSpeed ||
                         (Obstacles != "Null" && ObstacleDistance < kBlockedDistance);
    blockedClock_ = blocked ? blockedClock_ + dt : 0;
    if (blockedClock_ < kBlockedTime) return;
    print("Car need to go Backward");
    blockedClock_ = 0;
    backUpClock_ = carBackwardDuration;
}

void CarAI::turnRoundSteering(float rate) {
    // Backing up with the wheel the other way swings the nose the same way round.
    const bool back = backUpClock_ > 0 || !CarMoveForward;
    const float s = back ? -turnSide_ : turnSide_;
    carController->b_btn_Left = s < 0;
    carController->b_btn_Right = s > 0;
    turnRate_ = std::max(angle / 15, 2.f) * rate;
}

} // namespace vexa_game
