// Putting a stuck, overturned or strayed car back at the nearest checkpoint.
#include <algorithm>
#include <cmath>

#include "ai/car_ai.h"
#include "car/car_controller.h"
#include "car/car_path_follow.h"
#include "car/count_unpaused.h"
#include "car/respawn_order.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "state/scene_names.h"

namespace vexa_game {

void CarController::RespawnTheCar() {
    print("Car Respawn");
    if (b_CarIsRespawning) return;
    if (respawnManager) respawnManager->Vexa_AddCarToRespawnList(this, FindClosestCheckpoint());
    b_CarIsRespawning = true;
    stopRoutine("RepawnInitialization");
    startRoutine("RepawnInitialization", RepawnInitialization());
}

GameObject* CarController::FindClosestCheckpoint() const {
    // Measured from the route target ahead of the car, so a car that left the
    // road goes forward along the track rather than to the nearest corner.
    Vector3 from = transform().position();
    if (carPathFollow && carPathFollow->target) from = carPathFollow->target->transform().position();
    GameObject* best = nullptr;
    float bestDistance = vexa::mathf::kInfinity;
    for (GameObject* cp : engine().findGameObjectsWithTag(kTag_Checkpoint)) {
        const float d = (cp->transform().position() - from).sqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = cp;
        }
    }
    return best;
}

Routine CarController::RepawnInitialization() {
    if (isAI() && carAI) {
        carAI->StopCo();
        carAI->b_endBackward = false;
        carAI->CarMoveForward = true;
    }
    DeactivateCar();

    vexa::Ref<GameObject> cloud;  // the cloud may go first
    if (RespawnCloud) {
        cloud = &vexa::instantiate(*RespawnCloud, transform().position(), RespawnCloud->transform().rotation());
        cloud->setActive(true);
    }

    Vector3 from = transform().position();
    // Without a checkpoint the car comes back where it is, turned as it was.
    Vector3 to = from;
    Quaternion toRotation = transform().rotation();
    if (GameObject* cp = FindClosestCheckpoint()) {
        to = cp->transform().position();
        toRotation = cp->transform().rotation();
    }

    // Without a queue nothing holds the car back.
    if (respawnManager) co_await vexa::waitUntil([this] { return respawnManager->carCanGoToRespawnPosition(this); });

    t = 0;
    co_await countUnpaused(t, 1, b_Pause, time());  // hidden where it left the track

    t = 0;
    const Vector3 spot = to + Vector3(0, 0.5f, 0);
    // Glide to the spot above the checkpoint.
    co_await countUnpaused(t, 1, b_Pause, time(), 1, [&] {
        const float e = vexa::mathf::clamp01(1 - std::cos(t * vexa::mathf::kPi / 2));
        from = from + (spot - from) * e;
        transform().setPositionAndRotation(from, Quaternion::lerp(transform().rotation(), toRotation, e));
    });

    if (cloud) engine().destroy(*cloud);

    if (respawnManager) {
        co_await vexa::waitWhile([this] { return respawnManager->carCanRespawn(this); });
        co_await vexa::waitUntil([this] { return respawnManager->UpdateCarToRespawn(this); });
    }
    // The springs last measured the ground where the car left the road, often mid-crash; against
    // those lengths the damper would slam the car into the road as it lands here.
    std::fill(previous_Length2.begin(), previous_Length2.end(), 0.f);
    std::fill(current_Length2.begin(), current_Length2.end(), 0.f);
    std::fill(springVelocity2.begin(), springVelocity2.end(), 0.f);
    // It comes back at rest: the body would take up again the speed it had when it left, which for
    // a car that fell into a respawn zone drives it down through the road.
    if (rb) {
        rb->setVelocity({});
        rb->setAngularVelocity({});
    }
    ActivateCar();

    t = 0;
    // A human car gets a second before it may ask again.
    if (!isAI()) co_await countUnpaused(t, 1, b_Pause, time());
    b_CarIsRespawning = false;
    co_await vexa::nextFrame();
}

void CarController::onTriggerEnter(Collider& other) {
    if (other.gameObject().compareTag(kTag_RespawnZone)) RespawnTheCar();
    // The track's pickups are trigger volumes.
    pickUpNitro(other.gameObject());
}

} // namespace vexa_game
