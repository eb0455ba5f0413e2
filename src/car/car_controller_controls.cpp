// What the driver wants: bindings, the control stage that turns keys, pad
// channels and virtual buttons into throttle and steering, and the buttons.
#include <cmath>

#include "ai/car_ai.h"
#include "car/car_controller.h"
#include "input/init_mobile_inputs.h"
#include "platform/input/input_service.h"
#include "state/pref_keys.h"
#include "state/scene_names.h"

namespace vexa_game {

using vexa::mathf::moveTowards;

namespace {

// Binding slots read by the car.
constexpr int kSlotLeft = 0;
constexpr int kSlotRight = 1;
constexpr int kSlotAcceleration = 2;
constexpr int kSlotBreak = 3;
constexpr int kSlotRespawn = 5;

// Reads keys and channels for a human car; an AI car reads nothing.
struct Sampler {
    const vexa::InputService* input;
    bool human;

    bool key(KeyCode k) const { return human && input && k != KeyCode::None && input->getKey(k); }
    float raw(const std::string& channel) const { return human && input ? input->getAxisRaw(channel) : 0.f; }
    bool held(const std::string& channel) const { return human && input && input->getButton(channel); }
};

} // namespace

void CarController::UpdateCarInputs() {
    if (onlineMode()) return;
    const PrefStore& prefs = prefsOf(*this);
    const int n = playerNumber;
    auto binding = [&](std::string_view device, int slot) {
        return prefs.getString(bindingKey(n, device, slot), std::string(kBinding_Default));
    };
    Input_Left = binding(kDevice_Pad, kSlotLeft);
    Input_Right = binding(kDevice_Pad, kSlotRight);
    Input_Accelerator = binding(kDevice_Pad, kSlotAcceleration);
    Input_Break = binding(kDevice_Pad, kSlotBreak);
    Respawn = binding(kDevice_Pad, kSlotRespawn);
    key_Left = FindTheKeyCodeUpdate(binding(kDevice_Desktop, kSlotLeft));
    key_Right = FindTheKeyCodeUpdate(binding(kDevice_Desktop, kSlotRight));
    key_Up = FindTheKeyCodeUpdate(binding(kDevice_Desktop, kSlotAcceleration));
    key_Down = FindTheKeyCodeUpdate(binding(kDevice_Desktop, kSlotBreak));
    key_Respawn = FindTheKeyCodeUpdate(binding(kDevice_Desktop, kSlotRespawn));

    if (playerNumber == 1)
        if (GameObject* canvas = engine().find(kObject_Canvas_MobileButtons))
            if (auto* mobile = canvas->getComponent<InitMobileInputs>())
                mobile->F_InitMobileButtons(&gameObject());
}

KeyCode CarController::FindTheKeyCodeUpdate(const std::string& playerLoad) const {
    return vexa::keyFromName(playerLoad);
}

void CarController::InitPlayerButton(const std::string& _Input_Left, const std::string& _Input_Right,
                                     const std::string& _Input_Accelerator, const std::string& _Input_Break,
                                     const std::string& /*_Respawn*/) {
    Input_Left = _Input_Left;
    Input_Right = _Input_Right;
    Input_Accelerator = _Input_Accelerator;
    Input_Break = _Input_Break;
    Respawn = "";
}

DriverInput CarController::sampleDriverInput() const {
    // The AI driver presses the virtual buttons only; a player also has keys and pad channels.
    const bool player = !isAI();
    const Sampler in{input_.find(*this), player};
    DriverInput d;
    d.respawn = player && (in.key(key_Respawn) || b_RespawnMobile || (playerNumber <= 2 && in.held(Respawn)));

    // A shared throttle channel picks forward or brake by its sign.
    const bool sharedThrottle = Input_Accelerator == Input_Break;
    const float accel = in.raw(Input_Accelerator);
    const float brake = in.raw(Input_Break);
    d.forward = b_btn_Acce || (sharedThrottle ? accel < -0.5f : accel == 1) || in.key(key_Up);
    d.brake = b_btn_Break || (sharedThrottle ? accel > 0.5f : brake > 0) || in.key(key_Down);
    d.setsDirection = !sharedThrottle;
    d.pedals = b_btn_Acce || b_btn_Break || std::fabs(accel) > 0.5f || std::fabs(brake) > 0.5f || in.key(key_Down);
    d.upKey = in.key(key_Up);

    // The AI driver sets its own turning rate; the car's tuning is the player's.
    d.turnRate = carAI && carAI->turnRate() ? *carAI->turnRate() : eulerAngleVelocity.y;
    d.driveForce = carAI && carAI->driveForce() ? *carAI->driveForce() : Force;
    if (!player) {
        // The current turn does not hold back the AI driver.
        d.left = b_btn_Left;
        d.right = b_btn_Right;
        return d;
    }
    const bool sharedSteering = Input_Left == Input_Right;
    const float leftRaw = in.raw(Input_Left);
    const float rightRaw = in.raw(Input_Right);
    // A request against the current turn is refused, so a swap passes through one release step.
    d.left = turnDirection != 1 &&
             (b_btn_Left || (sharedSteering ? leftRaw <= -0.4f : leftRaw >= 0.4f) || in.key(key_Left));
    d.right = turnDirection != -1 && (b_btn_Right || rightRaw >= 0.4f || in.key(key_Right));
    d.holdSteering = (b_btn_Left || b_btn_Right) && (leftRaw != 0 || rightRaw != 0) &&
                     (in.key(key_Left) || in.key(key_Right));
    return d;
}

void CarController::ControlStage() {
    const float dt = time().deltaTime;
    driverInput = sampleDriverInput();
    const DriverInput& in = driverInput;

    // Respawn request: read as held, so a key kept down asks again after a respawn.
    if (in.respawn && !raceIsFinished && !b_CountdownActivate && !b_CarIsRespawning) {
        b_RespawnMobile = false;
        print("Respawn");
        if (!onlineMode()) RespawnTheCar();
    }

    // Throttle.
    if (in.forward) {
        Input_Acceleration = moveTowards(Input_Acceleration, 1, 8 * dt);
        b_CarAccelerate = true;
        if (in.setsDirection) b_CarMoveForward = true;
    } else if (in.brake) {
        Input_Acceleration = moveTowards(Input_Acceleration, -1, 4 * dt);
        b_CarAccelerate = true;
        if (in.setsDirection) b_CarMoveForward = false;
    } else {
        Input_Acceleration = moveTowards(Input_Acceleration, 0, 4 * dt);
        b_CarAccelerate = false;
    }

    // Steering.
    if (in.left)
        steer(-1);
    else if (in.right)
        steer(1);
    else if (!in.holdSteering)
        releaseSteering();
}

void CarController::steer(int direction) {
    const float dt = time().deltaTime;
    ReachMaxRotation = moveTowards(ReachMaxRotation, 1, dt * (CarRotationSpeed + offsetRotationForMobile));
    const float c = curveRotation.evaluate(ReachMaxRotation);
    btn_Rotation = moveTowards(btn_Rotation, static_cast<float>(direction), 6 * dt * c);
    turnDirection = direction;
}

void CarController::releaseSteering() {
    const float dt = time().deltaTime;
    btn_Rotation = moveTowards(btn_Rotation, 0, 5 * dt);
    ReachMaxRotation = moveTowards(ReachMaxRotation, 0, 5 * dt);
    turnDirection = 0;
}

bool CarController::DriveInputTest() const {
    // During an impact the up key alone stops feeding the drive build-up.
    return driverInput.pedals || (driverInput.upKey && !b_AccelerationImpact);
}

void CarController::Btn_AccelerationActivate() {
    b_btn_Acce = true;
    b_btn_Break = false;
}

void CarController::Btn_AccelerationDeactivate() {
    b_btn_Acce = false;
    b_btn_Break = false;
}

void CarController::Btn_BreakActivate() {
    b_btn_Break = true;
}

void CarController::Btn_BreakDeactivate() {
    b_btn_Acce = false;
    b_btn_Break = false;
}

void CarController::Btn_LeftActivate() {
    b_btn_Left = true;
    b_btn_Right = false;
}

void CarController::Btn_LeftDeactivate() {
    b_btn_Left = false;
}

void CarController::Btn_RightActivate() {
    b_btn_Right = true;
    b_btn_Left = false;
}

void CarController::Btn_RightDeactivate() {
    b_btn_Right = false;
}

void CarController::Btn_Respawn() {
    if (!raceIsFinished && !b_CountdownActivate && !b_CarIsRespawning) b_RespawnMobile = true;
}

} // namespace vexa_game
