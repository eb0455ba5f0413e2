// The car's physics step: nitro check, then the arcade driving step on four
// ray-cast springs, plus the small read-outs other components use.
#include "car/car_controller.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <optional>

#include "ai/car_ai.h"
#include "car/car_path_follow.h"
#include "car/grip_datas.h"
#include "platform/assets/field_traits.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/text.h"
#include "state/scene_names.h"

namespace vexa_game {

using vexa::mathf::moveTowards;

namespace {

// The leading integer of a race-clock text such as "12:345"; false when there is none.
bool parseClockHead(const std::string& text, int& out) {
    // Only the part before the first colon counts: "12:345" gives the head "12", and a text
    // without a colon is taken whole.
    const auto colon = text.find(':');
    std::string_view head(text.data(), colon == std::string::npos ? text.size() : colon);
    while (!head.empty() && std::isspace(static_cast<unsigned char>(head.front()))) head.remove_prefix(1);
    while (!head.empty() && std::isspace(static_cast<unsigned char>(head.back()))) head.remove_suffix(1);
    // std::from_chars accepts a minus sign but no leading plus, so the plus is dropped by hand.
    if (!head.empty() && head.front() == '+') head.remove_prefix(1);
    int value = 0;
    const auto [end, ec] = std::from_chars(head.data(), head.data() + head.size(), value);
    // The whole head must be digits: "12a" stops at the "a" and is rejected. Since out is written
    // only after this test, a failed parse leaves the caller's value as it was.
    if (ec != std::errc() || end != head.data() + head.size() || head.empty()) return false;
    out = value;
    return true;
}

} // namespace

// Each string is the key under which scene and data files know the field, so it must stay the same
// even if the member is renamed. Members left out here, such as rb, Text_Timer, carAI, gripSurface
// and nitroPickupIncrease, have to be filled in by code.
void CarController::reflect(vexa::Fields<CarController>& f) {
    using C = CarController;
    // Nitro.
    f("Nitro", &C::Nitro);
    f("Game_Timer", &C::Game_Timer);
    f("Game_Timer_Last", &C::Game_Timer_Last);
    f("Nitro_UiOrPrefab", &C::Nitro_UiOrPrefab);
    // General.
    f("SeeInspector", &C::SeeInspector);
    f("myLayerMask", &C::myLayerMask);
    f("b_Pause", &C::b_Pause);
    f("curveRotation", &C::curveRotation);
    // drive() multiplies the drive force by this curve, which is why a curve without keys does not
    // meet the condition given here.
    f("curveAcceleration", &C::curveAcceleration, vexa::hasKeys, "an acceleration curve with at least one key");
    f("playerNumber", &C::playerNumber);
    // Bindings.
    f("Input_Left", &C::Input_Left);
    f("Input_Right", &C::Input_Right);
    f("Input_Accelerator", &C::Input_Accelerator);
    f("Input_Break", &C::Input_Break);
    f("Respawn", &C::Respawn);
    f("key_Left", &C::key_Left);
    f("key_Right", &C::key_Right);
    f("key_Up", &C::key_Up);
    f("key_Down", &C::key_Down);
    f("key_Respawn", &C::key_Respawn);
    // Speed and steering.
    f("MaxSpeed", &C::MaxSpeed);
    f("offsetSpeedDifficultyManager", &C::offsetSpeedDifficultyManager);
    f("offsetSpeedForMobile", &C::offsetSpeedForMobile);
    f("CarRotationSpeed", &C::CarRotationSpeed);
    f("offsetRotationForMobile", &C::offsetRotationForMobile);
    f("Speed", &C::Speed);
    // Suspension and drive.
    f("springConstant", &C::springConstant);
    f("damperConstant", &C::damperConstant);
    f("SpringHeight", &C::SpringHeight);
    f("restLength", &C::restLength);
    f("dis", &C::dis);
    f("offsetWheelFront", &C::offsetWheelFront);
    f("offsetWheelRear", &C::offsetWheelRear);
    f("eulerAngleVelocity", &C::eulerAngleVelocity);
    f("Force", &C::Force);
    f("BrakeForce", &C::BrakeForce);
    f("t_ApplyForce", &C::t_ApplyForce);
    f("Coeff", &C::Coeff);
    f("refCoeffZ_Min", &C::refCoeffZ_Min);
    f("refCoeffZ_Max", &C::refCoeffZ_Max);
    f("CoeffZWhenCarIsSlow", &C::CoeffZWhenCarIsSlow);
    f("CoeffZ", &C::CoeffZ);
    f("com", &C::com);
    f("DirBackward_", &C::DirBackward_);
    f("NumberOfWheelThatTouchGround", &C::NumberOfWheelThatTouchGround);
    f("LenghtWheelsDistance", &C::LenghtWheelsDistance);
    f("RearWheelsDistance", &C::RearWheelsDistance);
    f("FrontWheelsDistance", &C::FrontWheelsDistance);
    f("RayCastWheels", &C::RayCastWheels);
    f("springforce2", &C::springforce2);
    f("damperForce2", &C::damperForce2);
    f("previous_Length2", &C::previous_Length2);
    f("current_Length2", &C::current_Length2);
    f("springVelocity2", &C::springVelocity2);
    f("rearCapsuleCollider", &C::rearCapsuleCollider);
    f("frontCapsuleCollider", &C::frontCapsuleCollider);
    f("PicWheelSize", &C::PicWheelSize);
    f("WheelSizeRear", &C::WheelSizeRear);
    f("WheelSizeFront", &C::WheelSizeFront);
    f("Wheel_X_Rotate", &C::Wheel_X_Rotate);
    f("Wheel_X_RefLocalPosition", &C::Wheel_X_RefLocalPosition);
    f("Wheel_Z_Rotate", &C::Wheel_Z_Rotate);
    f("tmpAngle", &C::tmpAngle);
    // Audio.
    f("audio_", &C::audio_);
    f("MaxAudioPitch", &C::MaxAudioPitch);
    f("objSkid_Sound", &C::objSkid_Sound);
    f("obj_CarImpact_Sound", &C::obj_CarImpact_Sound);
    f("impactVolumeMax", &C::impactVolumeMax);
    f("Once", &C::Once);
    f("b_Grounded_Audio", &C::b_Grounded_Audio);
    // Control state.
    f("tmpmulti", &C::tmpmulti);
    f("tmprotate", &C::tmprotate);
    f("Input_Acceleration", &C::Input_Acceleration);
    f("b_btn_Acce", &C::b_btn_Acce);
    f("b_btn_Break", &C::b_btn_Break);
    f("btn_Rotation", &C::btn_Rotation);
    f("b_btn_Left", &C::b_btn_Left);
    f("b_btn_Right", &C::b_btn_Right);
    f("b_RespawnMobile", &C::b_RespawnMobile);
    // Respawn and structure.
    f("CarBodyCollider", &C::CarBodyCollider);
    f("carPathFollow", &C::carPathFollow);
    f("timerBeforeRespawn", &C::timerBeforeRespawn);
    f("RespawnCloud", &C::RespawnCloud);
    f("b_CarIsRespawning", &C::b_CarIsRespawning);
    f("DurationBeforeCarRespawn", &C::DurationBeforeCarRespawn);
    f("objRespawn", &C::objRespawn);
    f("Capsule_Rear", &C::Capsule_Rear);
    f("Capsule_Front", &C::Capsule_Front);
    f("BodyCollider", &C::BodyCollider);
    f("ColliderCarOnBack", &C::ColliderCarOnBack);
    f("Grp_BodyPlusBlobShadow", &C::Grp_BodyPlusBlobShadow);
    f("pivotCarSelection", &C::pivotCarSelection);
    f("pivotOffsetZ", &C::pivotOffsetZ);
    // AI, steering state and race state.
    f("b_AutoAcceleration", &C::b_AutoAcceleration);
    f("b_random", &C::b_random);
    f("b_allowRandomCarValue", &C::b_allowRandomCarValue);
    f("randomSpeedOffset", &C::randomSpeedOffset);
    f("b_CarAccelerate", &C::b_CarAccelerate);
    f("tmpFakeBodyRotation", &C::tmpFakeBodyRotation);
    f("BodyRotationValue", &C::BodyRotationValue);
    f("StopAcceleration", &C::StopAcceleration);
    f("Slide_01", &C::Slide_01);
    f("Slide_02", &C::Slide_02);
    f("Slide_03", &C::Slide_03);
    f("curve_01", &C::curve_01);
    f("ReachMaxRotation", &C::ReachMaxRotation);
    f("ReachMaxRotationAcc", &C::ReachMaxRotationAcc);
    f("turnDirection", &C::turnDirection);
    f("b_CarMoveForward", &C::b_CarMoveForward);
    f("t", &C::t);
    f("raceIsFinished", &C::raceIsFinished);
    f("b_CountdownActivate", &C::b_CountdownActivate);
    f("b_MaxAccelerationAfterCountdown", &C::b_MaxAccelerationAfterCountdown);
    f("tmpVelocity", &C::tmpVelocity);
    f("camTarget", &C::camTarget);
    f("b_InitInputWhenGameStart", &C::b_InitInputWhenGameStart);
    f("refEulerAngleVelocity", &C::refEulerAngleVelocity);
    f("GripForward", &C::GripForward);
    f("SlideCoeff", &C::SlideCoeff);
    f("SlideEulerAngleY", &C::SlideEulerAngleY);
    f("movement2", &C::movement2);
    f("prevpos2", &C::prevpos2);
    f("newpos2", &C::newpos2);
    f("fwd2", &C::fwd2);
    f("LastSuface", &C::LastSuface);
    f("b_UseSlidingSystem", &C::b_UseSlidingSystem);
    f("b_AccelerationImpact", &C::b_AccelerationImpact);
    f("b_IsMine", &C::b_IsMine);
    f("onlineNoFakeRotation", &C::onlineNoFakeRotation);
    f("offsetRotationWall", &C::offsetRotationWall);
}

// Nitro comes first because it may lower MaxSpeed, which the same step then uses as its speed
// limit. It also runs while the car is paused or on the sliding system; the sliding flag skips
// both the grip lookup and the driving step.
void CarController::fixedUpdate() {
    Nitro_System();
    if (b_UseSlidingSystem) return;
    if (!b_Pause) groundGrip();
    Vexa_carV1();
}

void CarController::groundGrip() {
    // An impact holds the grip at zero and then restores the car's own values: no surface counts as
    // applied meanwhile, so the first lookup after it applies the ground's row again.
    if (b_AccelerationImpact) {
        // No row has index -1, so the next CheckSurface() sees a change whichever row it finds,
        // the fallback row 0 included.
        LastSuface = -1;
        return;
    }
    CheckSurface();
}

void CarController::Nitro_System() {
    // A clock label without a leading number keeps the last value read.
    if (Text_Timer) parseClockHead(Text_Timer->text, Game_Timer);
    // The race clock counts up to the end value. With an increase of 1 and an end value of 15, a
    // MaxSpeed of 4 drops back to 3 once the label's head reads 15. Clearing Nitro and the stored
    // increase makes sure it is subtracted once. A purchased boost is left alone here.
    if (Game_Timer >= Game_Timer_Last && Nitro && !Nitro_UiOrPrefab) {
        Game_Timer_Last = 0;
        Nitro = false;
        MaxSpeed -= nitroPickupIncrease;
        nitroPickupIncrease = 0;
    }
}

// Order matters: the control stage sets the input that the rest reads, wheels() counts contacts
// for the landing and ground stages, and groundContact() sets s.S for the final clamp. The clamp
// scales the velocity measured before this step's forces, keeping its direction: (0, -4, 3) has
// length 5, so with a limit of 4 it becomes (0, -3.2, 2.4).
void CarController::Vexa_carV1() {
    StepContext s;
    s.dt = time().deltaTime;
    s.ai = isAI();

    // 1. Pause: only the slow-car grip runs.
    if (!b_Pause) {
        // 2. Control stage.
        ControlStage();

        // The velocity is read once, after the control stage, and shared through the context so
        // that the later stages work from the same measurement.
        s.velocity = rb->velocity();
        s.v = s.velocity.magnitude();
        bodyRoll(s);
        // 4. Prepare.
        NumberOfWheelThatTouchGround = 0;
        s.lv = transform().inverseTransformDirection(s.velocity);
        // This must be cleared before wheels(), which sets it on wall contact, and drive() reads
        // it afterwards.
        StopAcceleration = false;
        wheels(s);
        landingCheck(s);
        groundContact(s);
        const float m = reverseFactor(s);
        centreOfMassAndSpin(s);
        turning(s, m);
        // 11. Speed clamp, falling included.
        if (s.velocity.magnitude() > s.S) rb->setVelocity(s.velocity.normalized() * s.S);
    }

    // 12. Slow-car grip (also while paused).
    const float speedNow = rb->velocity().magnitude();
    // The velocity is read again because the clamp may just have changed it. With the default
    // values sideways grip climbs from 1.5 to 10 in about 0.21 s, which keeps a nearly still car
    // from sliding sideways.
    if (!b_CarAccelerate && speedNow < 0.5f) CoeffZ = moveTowards(CoeffZ, CoeffZWhenCarIsSlow, 40 * s.dt);
    if (b_Pause) return;
    stuckTimer(s, speedNow);
}

void CarController::bodyRoll(const StepContext& s) {
    // 3. Body roll.
    const bool rollAllowed = !s.ai || (carAI && std::fabs(carAI->angle) > 10);
    // The roll eases back to 0 unless the car is moving and turning. With the default of 5 a human
    // car leans to -5 degrees in a right turn and an AI car to -7. An AI car leans only while its
    // driver's angle is beyond 10 degrees either way, and ten times more slowly.
    float rollTarget = 0;
    if (s.v > 0.2f && turnDirection == 1 && rollAllowed)
        rollTarget = s.ai ? -(BodyRotationValue + 2) : -BodyRotationValue;
    else if (s.v > 0.2f && turnDirection == -1 && rollAllowed)
        rollTarget = s.ai ? BodyRotationValue + 2 : BodyRotationValue;
    if (!onlineNoFakeRotation)
        tmpFakeBodyRotation = moveTowards(tmpFakeBodyRotation, rollTarget, (s.ai ? 10 : 100) * s.dt);
    if (Grp_BodyPlusBlobShadow) {
        Transform& body = Grp_BodyPlusBlobShadow->transform();
        // Only the z angle is replaced; x and y are read back so that other rotation of the body
        // group is kept.
        const Vector3 e = body.localEulerAngles();
        body.setLocalEulerAngles({e.x, e.y, tmpFakeBodyRotation});
    }
}

void CarController::wheels(const StepContext& s) {
    // 5. Wheels.
    auto& world = physics_.get(*this);
    // Empty until the first wheel hits the ground, so a step with no wheel in contact costs no
    // slope probe.
    std::optional<float> groundSlope;
    for (int i = 0; i < 4; ++i) {
        const auto w = static_cast<size_t>(i);
        GameObject* W = w < Wheel_X_Rotate.size() ? Wheel_X_Rotate[w] : nullptr;
        const float rest = w < Wheel_X_RefLocalPosition.size() ? Wheel_X_RefLocalPosition[w] : 0.f;
        // RayCastWheels must hold four valid objects. The visual wheels and their rest heights are
        // optional: a missing object is skipped and a missing height counts as 0.
        Transform& origin = RayCastWheels[w]->transform();
        vexa::RaycastHit hit;
        // The ray follows the mount's own down axis, so it tilts with the car. On a miss the
        // visual wheel eases to its rest height and the stored spring lengths keep their values
        // from the last contact.
        if (!world.raycast(origin.position(), -origin.up(), hit, dis, myLayerMask)) {
            if (W) {
                Transform& wt = W->transform();
                wt.setLocalPosition({0, moveTowards(wt.localPosition().y, rest, s.dt), 0});
            }
            continue;
        }
        // The old length has to be saved before it is overwritten, or the spring speed would be 0.
        // For example, a rest length of 0.15 and a hit at 0.10 give a compression of 0.05; after
        // 0.04 in the last step of 0.02 s, that is 0.5 units/s. A hit beyond the rest length makes
        // the compression negative, and the spring then pulls.
        previous_Length2[w] = current_Length2[w];
        current_Length2[w] = restLength - hit.distance;
        springVelocity2[w] = (current_Length2[w] - previous_Length2[w]) / s.dt;
        springforce2[w] = springConstant * current_Length2[w];
        damperForce2[w] = damperConstant * springVelocity2[w];

        // The ground's slope under the body is the same for every wheel: probe it once a step.
        if (!groundSlope) {
            // Zero stays in place if the probe misses, and also marks the probe as done for the
            // remaining wheels.
            groundSlope = 0.f;
            vexa::RaycastHit probe;
            if (world.raycast(rb->position(), -transform().up(), probe, 10, myLayerMask)) {
                const Vector3 n = probe.normal;
                // Removing the part of world up that lies along the normal leaves the uphill
                // direction in the ground plane. Its angle to world down is 90 degrees plus the
                // incline, so a 30 degree slope yields 120.
                const Vector3 upSlope = (Vector3::up() - n * vexa::dot(n, Vector3::up())).normalized();
                groundSlope = vexa::angle(upSlope, Vector3::down());
            }
        }
        // This runs once per touching wheel, so with four wheels down the weights move four times
        // as fast per step as the rates inside it suggest.
        suspensionBlend(s, *groundSlope);

        const Vector3 dir = origin.up() * Slide_01 + Vector3::up() * Slide_02;
        // Applying the force at the mount rather than the centre of mass lets uneven springs pitch
        // and roll the body.
        rb->addForceAtPosition(dir * (springforce2[w] + damperForce2[w]), origin.position());

        if (GameObject* o = hit.gameObject(); o && o->compareTag(kTag_Wall)) {
            // The wall wheel has already pushed, but it is not counted as grounded and the wheels
            // after it are not processed. If wheel 2 meets a wall after 0 and 1 touched ground,
            // the count is 2: the car is still treated as grounded, but drive() adds no force.
            StopAcceleration = true;
            break;
        }
        if (W) wheelVisual(W->transform(), i, hit.distance, hit.point.y, rest, s.dt);
        ++NumberOfWheelThatTouchGround;
    }
}

void CarController::suspensionBlend(const StepContext& s, float slope) {
    // 5.2.3 Suspension direction: a car that stands or crawls pushes along world up, so it does not
    // creep down a slope.
    if (s.v < 2 && Input_Acceleration == 0 && s.v < 0.5f) {
        // Slide_03 is a ramp clock fed through curve_01. This branch and the driving one share it,
        // so it carries on when the car switches directly between them.
        Slide_03 = moveTowards(Slide_03, 1, s.dt);
        const float c = curve_01.evaluate(Slide_03);
        Slide_01 = moveTowards(Slide_01, 0, 0.1f * s.dt * c);
        Slide_02 = moveTowards(Slide_02, 1, 0.1f * s.dt * c);
    } else if (s.v < 2 && Input_Acceleration == 0) {
        // Maps the slope angle to a share of world up: 120 degrees gives k = 1/3, so the car's up
        // axis tends to 2/3 and world up to 1/3.
        const float k = (slope - 90) / 90;
        Slide_01 = moveTowards(Slide_01, 1 - k, 0.1f * s.dt);
        Slide_02 = moveTowards(Slide_02, k, 0.1f * s.dt);
        // Restarts the ramp, so the next blend begins at the start of curve_01.
        Slide_03 = 0;
    } else {
        Slide_03 = moveTowards(Slide_03, 1, s.dt);
        const float c = curve_01.evaluate(Slide_03);
        Slide_01 = moveTowards(Slide_01, 1, 0.5f * s.dt * c);
        Slide_02 = moveTowards(Slide_02, 0, 0.5f * s.dt * c);
    }
}

void CarController::wheelVisual(Transform& wt, int i, float hitDistance, float hitY, float rest, float dt) {
    // 5.2.6 Wheel visual: it sits on the ground, never above its mount, and eases back to rest.
    if (hitDistance <= 0.1f) {
        // With the ground this close there is no room below the mount, so the wheel is drawn at
        // the mount itself.
        wt.setLocalPosition({0, 0, 0});
        return;
    }
    const float offset = i < 2 ? offsetWheelFront : offsetWheelRear;
    const Vector3 p = wt.position();
    wt.setPosition({p.x, hitY - 0.03f + offset, p.z});
    // The height was set in world space, which on a tilted car also shifts local x and z. Clearing
    // them puts the wheel back on its mount's vertical axis, and must come before the height
    // checks below.
    wt.setLocalPosition({0, wt.localPosition().y, 0});
    if (wt.localPosition().y > 0) wt.setLocalPosition({0, 0, 0});
    const float y = wt.localPosition().y;
    if (y <= rest) wt.setLocalPosition({0, moveTowards(y, rest, dt), 0});
}

void CarController::landingCheck(const StepContext& s) {
    // 6. Landing check.
    vexa::RaycastHit landing;
    // The fall speed is measured along the car's own up axis. At least three wheels must touch, so
    // this has to follow wheels().
    if (s.lv.y < -0.2f &&
        physics_.get(*this).raycast(rb->position(), Vector3::down(), landing, 0.3f, myLayerMask) &&
        NumberOfWheelThatTouchGround > 2 && b_allowRandomCarValue)
        startRoutine("I_AllowRandomCarValue", I_AllowRandomCarValue());
}

void CarController::groundContact(StepContext& s) {
    // 7. Ground contact; the top speed is taken after the landing check, which may draw new AI values.
    s.S = MaxSpeed + randomSpeedOffset + offsetSpeedDifficultyManager + offsetSpeedForMobile;
    // One wheel alone counts as airborne here, although turning() already treats it as grounded.
    // The early return leaves throttle multiplier, grip and steering gauge unchanged until the car
    // lands.
    if (NumberOfWheelThatTouchGround < 2) {
        // 7a. Airborne.
        if (audio_) audio_->pitch = moveTowards(audio_->pitch, 0.5f, s.dt);
        if (Once && objSkid_Sound) {
            objSkid_Sound->mute = true;
            Once = false;
        }
        return;
    }
    // 7b.1 Drag in the car's frame.
    const Vector3 u = -transform().inverseTransformDirection(s.velocity);
    // The drag opposes the motion per axis. With the defaults, each unit/s costs 52.5 sideways (35
    // * 1.5), 35 vertically and 5.25 forwards (35 * 0.15), so the car rolls freely but resists
    // sliding.
    rb->addRelativeForce({BrakeForce * CoeffZ * u.x, BrakeForce * u.y, BrakeForce * Coeff * u.z});
    drive(s);
    // 7b.5 Angular damping.
    if (b_IsMine) rb->addTorque(rb->angularVelocity() * BrakeForce * -0.01f);
    steerHold(s);
    steeringVisualAndPitch(s);
}

void CarController::drive(const StepContext& s) {
    // 7b.2-7b.4 Throttle multiplier and the drive force.
    if (Input_Acceleration > 0)
        tmpmulti = vexa::mathf::lerp(tmpmulti, 1, 4 * s.dt);
    else if (Input_Acceleration < 0)
        tmpmulti = vexa::mathf::lerp(tmpmulti, 0.25f, 4 * s.dt);

    const Vector3 P = t_ApplyForce->transform().position();
    if (!DriveInputTest()) {
        // Losing the drive input restarts the build-up, so the next throttle begins at the start
        // of curveAcceleration. A wall contact only withholds the force and keeps the build-up.
        ReachMaxRotationAcc = 0;
        return;
    }
    if (StopAcceleration) return;
    // Full build-up takes 0.5 s. It advances before the countdown check, so throttle held on the
    // grid is already built up when the race starts.
    ReachMaxRotationAcc = moveTowards(ReachMaxRotationAcc, 1, 2 * s.dt);
    if (raceIsFinished || b_CountdownActivate) return;
    if (s.ai && b_MaxAccelerationAfterCountdown) {
        // The AI car leaves the grid at full throttle.
        b_MaxAccelerationAfterCountdown = false;
        Input_Acceleration = 1;
        tmpmulti = 1;
        ReachMaxRotationAcc = 1;
        CoeffZ = refCoeffZ_Max;
    }
    // Only the force depends on b_IsMine; the throttle state above advances either way. In full
    // reverse the multiplier tends to 0.25 and the input is -1, giving a quarter of the forward
    // force, backwards.
    if (b_IsMine)
        rb->addForceAtPosition(transform().forward() * tmpmulti * driverInput.driveForce *
                                   curveAcceleration.evaluate(ReachMaxRotationAcc) * Input_Acceleration,
                               P);
}

void CarController::steerHold(const StepContext& s) {
    // 7b.6 Steer-hold gauge: at full lock the car loses sideways grip and drifts.
    float& g = tmpAngle[0];
    bool fullLock = false;
    const float forwardSpeed = std::fabs(s.lv.z);
    if (btn_Rotation == 1) {
        g = moveTowards(g, 20, 100 * s.dt);
        // The exact comparison relies on moveTowards ending on the target itself. Right lock takes
        // 0.2 s from centre, left lock about 0.29 s.
        fullLock = g == 20;
    } else if (btn_Rotation == -1) {
        g = moveTowards(g, -20, 70 * s.dt);
        fullLock = g == -20;
    } else {
        // Partial steering such as 0.5 also lands here, so the gauge drains and grip recovers
        // unless the input is exactly 1 or -1.
        g = moveTowards(g, 0, 100 * s.dt);
        CoeffZ = moveTowards(CoeffZ, refCoeffZ_Max, 10 * s.dt);
        if (Once && objSkid_Sound && forwardSpeed > 0.4f) {
            objSkid_Sound->mute = true;
            Once = false;
        }
    }
    if (!fullLock) return;
    CoeffZ = moveTowards(CoeffZ, refCoeffZ_Min, 40 * s.dt);
    if (s.ai || !objSkid_Sound) return;
    // Once mirrors whether the skid sound is audible, so mute is written only when that changes.
    // Below 0.4 units/s forwards or backwards there is no skid sound.
    if (Once && forwardSpeed <= 0.4f) {
        objSkid_Sound->mute = true;
        Once = false;
    } else if (!Once && forwardSpeed > 0.4f) {
        objSkid_Sound->mute = false;
        Once = true;
    }
}

void CarController::steeringVisualAndPitch(const StepContext& s) {
    // 7b.7-7b.9 Visual steering, speed and engine pitch.
    const float steerTarget = btn_Rotation > 0 ? 20.f : (btn_Rotation < 0 ? -20.f : 0.f);
    tmpAngle[1] = moveTowards(tmpAngle[1], steerTarget, 100 * s.dt);
    for (size_t i = 0; i < 2 && i < Wheel_X_Rotate.size(); ++i)
        if (Wheel_X_Rotate[i]) Wheel_X_Rotate[i]->transform().setLocalEulerAngles({0, tmpAngle[1], 0});

    // Set only on the grounded path, so in the air it keeps the last grounded speed.
    Speed = s.v;

    if (audio_) {
        // At top speed with the default of 0.9 the target is 1.4; at standstill it is 0.5. s.S
        // must be set and non-zero by now.
        float pitchTarget = Speed * MaxAudioPitch / s.S + 0.5f;
        if (b_CountdownActivate)  // the engine revs on the grid
            pitchTarget = Input_Acceleration < 0 ? 0.5f : Input_Acceleration * MaxAudioPitch * MaxSpeed / s.S + 0.5f;
        audio_->pitch = moveTowards(audio_->pitch, pitchTarget, s.dt);
    }
}

float CarController::reverseFactor(const StepContext& s) {
    // 8. Reverse factor: reversing turns the car the other way.
    const float a = vexa::angle(s.velocity, transform().forward());
    if (Input_Acceleration > 0) {
        // DirBackward_ passes through 0 on its way between -1 and 1, so steering fades out before
        // it reverses instead of flipping. Throttle decides first: a car still rolling backwards
        // under forward throttle counts as going forward.
        DirBackward_ = moveTowards(DirBackward_, 1, 7 * s.dt);
        return 1;
    }
    if (Input_Acceleration < 0 || a >= 90) {
        DirBackward_ = moveTowards(DirBackward_, -1, 3 * s.dt);
        // This is a fixed factor for the step, not a growing one: at 0.02 s it is 1 + 6 * 0.08 =
        // 1.48.
        return vexa::mathf::lerp(1, 7, 4 * s.dt);
    }
    DirBackward_ = moveTowards(DirBackward_, 1, 7 * s.dt);
    return 1;
}

void CarController::centreOfMassAndSpin(const StepContext& s) {
    // 9. Centre of mass and wheel spin.
    if (std::fabs(s.lv.z) < 0.4f) {
        // Near standstill the forward offset of the centre of mass is dropped, and turning fades
        // out within 0.25 s.
        rb->setCenterOfMass({com.x, com.y, 0});
        tmprotate = moveTowards(tmprotate, 0, 4 * s.dt);
        return;
    }
    rb->setCenterOfMass(com);
    tmprotate = moveTowards(tmprotate, 1, 4 * s.dt);
    const float spin = 1000 * s.dt * s.lv.z;  // degrees
    // Odd wheels are on the other side of the car and spin with the opposite sign. At 2 units/s
    // and 0.02 s the spin is 40 degrees.
    for (size_t i = 0; i < 4 && i < Wheel_Z_Rotate.size(); ++i)
        if (Wheel_Z_Rotate[i]) Wheel_Z_Rotate[i]->transform().rotate({i % 2 == 0 ? spin : -spin, 0, 0});
}

void CarController::turning(const StepContext& s, float m) {
    // 10. Turning: the body is rotated directly about its own axes, at the driver's turning rate.
    if (!b_IsMine) return;
    const float f = NumberOfWheelThatTouchGround >= 1 ? 1.f : (s.ai ? 0.7f : 1.f);
    const Vector3 rate{eulerAngleVelocity.x, driverInput.turnRate, eulerAngleVelocity.z};
    // Every factor can scale or cancel the turn. At a rate of 100 degrees/s, full steering and the
    // other factors at 1, a 0.02 s step turns the car 2 degrees. An AI car with no wheel down
    // turns at 0.7 of that.
    const float k = m * tmprotate * s.dt * btn_Rotation * DirBackward_ * f;
    if (std::fabs(s.lv.z) > 0.1f && !b_CountdownActivate)
        rb->moveRotation(rb->rotation() * Quaternion::euler(rate * k));
    // This turn is not scaled by dt, so it is an amount per step and depends on neither steering
    // nor speed.
    const Vector3 wall = rate * offsetRotationWall;
    if (wall != Vector3::zero()) rb->moveRotation(rb->rotation() * Quaternion::euler(wall));
}

void CarController::stuckTimer(const StepContext& s, float speed) {
    // 13. Stuck timer: AI cars anywhere, human cars with no wheel on the ground.
    if (raceIsFinished || b_CountdownActivate) return;
    if (speed < 0.1f && timerBeforeRespawn < 3 && (s.ai || NumberOfWheelThatTouchGround == 0)) {
        timerBeforeRespawn = moveTowards(timerBeforeRespawn, 3, s.dt);
        // The timer ends at 3, which fails the test above on the next step and resets it. The
        // respawn is thus requested once per full 3 s of being stuck.
        if (timerBeforeRespawn >= 3) RespawnTheCar();
    } else {
        timerBeforeRespawn = 0;
    }
}

float CarController::_localVelovity() const {
    return transform().inverseTransformDirection(rb->velocity()).z;
}

float CarController::Vexa_KMH() const {
    // Display scaling: 3 units/s reads as 3 / 5 * 220 = 132.
    const int kmh = vexa::mathf::roundToInt(rb->velocity().magnitude() / 5 * 220);
    return kmh < 1 ? 0.f : static_cast<float>(kmh);
}

float CarController::AngleDir(Vector3 _forward, Vector3 _targetDir, Vector3 _up) const {
    // The sign of the triple product tells the side: forward (0, 0, 1), target (1, 0, 0) and up
    // (0, 1, 0) give 1. Parallel or opposite directions give 0.
    const float d = vexa::dot(vexa::cross(_forward, _targetDir), _up);
    return d > 0 ? 1.f : (d < 0 ? -1.f : 0.f);
}

void CarController::CheckSurface() {
    if (!gripSurface) return;
    vexa::RaycastHit hit;
    // No ground within 10 units leaves the current grip values in place. Unlike the wheel rays,
    // this one tests all layers.
    if (!physics_.get(*this).raycast(rb->position(), Vector3::down(), hit, 10, vexa::kAllLayers))
        return;
    const auto& list = gripSurface->listOfSurface;
    const GameObject* ground = hit.gameObject();
    auto apply = [this](const _Surface& s) {
        CoeffZWhenCarIsSlow = s.CoeffZWhenCarIsSlow;
        GripForward = s.GripForward;
        BrakeForce = s.BrakeForce;
        SlideCoeff = s.SlideCoeff;
        SlideEulerAngleY = s.SlideEulerAngleY;
    };
    for (size_t k = 0; k < list.size(); ++k) {
        if (ground && list[k]._Tag == ground->tag) {
            // A row is copied only when the surface changes, so values altered elsewhere last
            // until then. The first row with a matching tag wins.
            if (static_cast<int>(k) != LastSuface) apply(list[k]);
            LastSuface = static_cast<int>(k);
            return;
        }
    }
    // Row 0 is the fallback for ground whose tag is not in the list.
    if (LastSuface != 0 && !list.empty()) {
        apply(list[0]);
        LastSuface = 0;
    }
}

} // namespace vexa_game
