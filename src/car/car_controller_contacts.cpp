// What the car's body does when it hits something: nitro pickups and the impact sound.
#include <algorithm>

#include "car/car_controller.h"
#include "car/contact_object.h"
#include "platform/audio/audio_source.h"
#include "state/scene_names.h"

namespace vexa_game {

namespace {

constexpr float kNitroSpeedGain = 1.2f;  // units/s
constexpr float kNitroSpeedCap = 6;      // units/s
constexpr float kLoudImpact = 5;         // units/s of relative speed

} // namespace

void CarController::pickUpNitro(GameObject& pickup) {
    const bool shortBoost = pickup.compareTag(kTag_Nitro1);
    if (!shortBoost && !pickup.compareTag(kTag_Nitro2)) return;
    if (!Nitro) {
        Game_Timer_Last = Game_Timer + (shortBoost ? 3 : 5);
        // The cap never lowers a car that is already faster.
        const float boosted = std::max(MaxSpeed, std::min(MaxSpeed + kNitroSpeedGain, kNitroSpeedCap));
        nitroPickupIncrease = boosted - MaxSpeed;
        MaxSpeed = boosted;
        Nitro = true;
    }
    engine().destroy(pickup);
}

void CarController::onCollisionEnter(const Collision& collision) {
    GameObject* other = contactObject(collision);
    if (!other) return;
    pickUpNitro(*other);

    if (!obj_CarImpact_Sound) return;
    const float m = collision.relativeVelocity.magnitude();
    if (other->compareTag(kTag_Car)) {
        obj_CarImpact_Sound->volume = m < kLoudImpact ? impactVolumeMax * m * 0.2f : impactVolumeMax;
    } else {
        // A hard hit on the scenery makes no sound at all.
        if (m >= kLoudImpact) return;
        obj_CarImpact_Sound->volume = impactVolumeMax * m * 0.1f;
    }
    if (!obj_CarImpact_Sound->isPlaying()) obj_CarImpact_Sound->play();
}

} // namespace vexa_game
