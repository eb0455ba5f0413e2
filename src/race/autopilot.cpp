/*
 * Steers a car by pressing its player's own bound keys on a scripted input device. start()
 * resolves the key codes once from the stored bindings, update() turns the car's heading error
 * toward its route target into held or released keys, and onDestroy() lets them go. Key changes go
 * through set(), which ignores unbound keys and a missing device.
 */
#include "race/autopilot.h"

#include "car/car_controller.h"
#include "car/car_path_follow.h"
#include "platform/input/key_code.h"
#include "platform/input/script_input_device.h"
#include "platform/physics/rigidbody.h"
#include "race/lap_counter.h"
#include "state/pref_keys.h"

namespace vexa_game {

void Autopilot::start() {
    if (!car) car = getComponent<CarController>();
    if (!car) return;
    follow_ = car->getComponent<CarPathFollow>();
    lapCounter_ = engine().findObjectOfType<LapCounter>();
    auto& prefs = prefsOf(*this);
    const int p = car->playerNumber;
    auto key = [&](std::string_view action) {
        return keyFromName(prefs.getString(bindingKey(p, kDevice_Desktop, action)));
    };
    left_ = key(kAction_Left);
    right_ = key(kAction_Right);
    up_ = key(kAction_Acceleration);
    down_ = key(kAction_Break);
    respawn_ = key(kAction_Respawn);
}

void Autopilot::set(KeyCode k, bool down) {
    if (!keys || k == KeyCode::None) return;
    if (down) keys->press(k);
    else keys->release(k);
}

void Autopilot::onDestroy() {
    for (KeyCode k : {left_, right_, up_, down_, respawn_}) set(k, false);
}

void Autopilot::update() {
    if (!car || !keys) return;
    if (lapCounter_ && !lapCounter_->initDone) return;
    GameObject* target = follow_ ? follow_->target : nullptr;
    if (!target) {
        set(up_, false);
        return;
    }
    const Transform& t = car->transform();
    Vector3 to = target->transform().position() - t.position();
    // Height is dropped from both vectors, so a slope does not change the steering angle.
    to.y = 0;
    Vector3 fwd = t.forward();
    fwd.y = 0;
    const float angle = signedAngle(fwd, to, Vector3::up());
    const bool steerRight = angle > steerDeadZone;
    const bool steerLeft = angle < -steerDeadZone;
    set(right_, steerRight);
    set(left_, steerLeft);
    // Braking needs some speed: a nearly stopped car facing 120 degrees away keeps the throttle
    // on, so it can still turn round.
    const bool brake = std::abs(angle) > brakeAngle && car->Speed > 1.0f;
    set(up_, !brake);
    set(down_, brake);

    // Stuck against something while the race runs: ask for a respawn like a player would.
    const bool racing = !car->b_CountdownActivate && !car->b_Pause;
    if (racing && car->rb && car->rb->velocity().magnitude() < 0.05f) stuck_ += time().deltaTime;
    else stuck_ = 0;
    set(respawn_, stuck_ > 4);
    // The key is held from 4 s until the timer passes 4.2 s; the reset releases it next frame, so
    // a later respawn is a new press.
    if (stuck_ > 4.2f) stuck_ = 0;
}

} // namespace vexa_game
