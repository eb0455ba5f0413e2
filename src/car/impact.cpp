/*
 * Handles car-to-car hits from both sides. Each frame, update runs two gauges for a human car,
 * time at top speed and time spent steering, and sets the armed flag from them. On a contact a car
 * reads that flag on the other car to choose its own speed loss, grip-free time and volume. The
 * contact handler takes the grip away and starts a routine that waits and gives it back; until
 * then b_AccelerationImpact keeps further contacts from counting.
 */
#include "car/impact.h"

#include "ai/car_ai.h"
#include "car/car_controller.h"
#include "car/contact_object.h"
#include "car/vexa_skid.h"
#include "championship/championship_m.h"
#include "platform/assets/field_traits.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/rigidbody.h"
#include "state/scene_names.h"

namespace vexa_game {

using vexa::mathf::moveTowards;

namespace {

struct ImpactSize {
    float power;     // units/s
    float duration;  // s without grip
    float volume;
};
constexpr ImpactSize kSmallImpact{0.5f, 0.25f, 0.05f};
constexpr ImpactSize kBigImpact{0.75f, 1, 0.1f};

// The grip an impact gives back, whatever the car had before.
constexpr float kRestoredBrakeForce = 35;
constexpr float kRestoredCoeff = 0.2f;
constexpr float kRestoredCoeffZ = 1.5f;

} // namespace

void impact::reflect(vexa::Fields<impact>& f) {
    f("audioSource", &impact::audioSource)("carControl", &impact::carControl)("carAI", &impact::carAI)(
        "power", &impact::power)("b_CheckBigImpactStep_One", &impact::b_CheckBigImpactStep_One)(
        "b_CheckBigImpactStep_Two", &impact::b_CheckBigImpactStep_Two)("BigImpactGauge", &impact::BigImpactGauge)(
        "TimeToEnableBigImpact", &impact::TimeToEnableBigImpact)("TurnGauge", &impact::TurnGauge)(
        "TimeToTurnBeforeImpact", &impact::TimeToTurnBeforeImpact)(
        "timerDisableAccelerationAndRotation", &impact::timerDisableAccelerationAndRotation);
}

void impact::start() {
    audioSource = getComponent<vexa::AudioSource>();
    carControl = getComponent<CarController>();
    // Skid marks are switched off for the whole game by the championship manager.
    if (GameObject* o = engine().find(kObject_championshipManager))
        if (auto* champ = o->getComponent<championshipM>(); champ && !champ->b_GlobalSkidMark)
            if (auto* skid = getComponent<Vexa_Skid>()) {
                skid->setEnabled(false);
                engine().destroy(*skid);
            }
}

// TurnGauge is left as it is: after a swerve of 0.2 s, only 0.3 s of the default 0.5 s remain
// until the car has dropped below MaxSpeed.
void impact::disarm() {
    b_CheckBigImpactStep_One = false;
    b_CheckBigImpactStep_Two = false;
    BigImpactGauge = 0;
}

void impact::update() {
    // Looked up again each frame until found enabled, since the AI may be switched on after start.
    // From then on the gauges no longer run for this car.
    if (!carAI)
        if (auto* ai = getComponent<CarAI>(); ai && ai->enabled()) carAI = ai;
    if (carAI || !carControl || carControl->raceIsFinished) return;

    const float dt = time().deltaTime;
    vexa::Rigidbody* rb = carControl->rb;
    if (rb && rb->velocity().magnitude() >= carControl->MaxSpeed) {
        BigImpactGauge = moveTowards(BigImpactGauge, TimeToEnableBigImpact, dt);
        // The exact comparison works because moveTowards stops on its target and does not
        // overshoot. Once step one is set, the code below runs on every frame at top speed.
        if (BigImpactGauge == TimeToEnableBigImpact) b_CheckBigImpactStep_One = true;
        else if (!b_CheckBigImpactStep_One) return;

        // The first steering after the hold arms the car. With the defaults it stays armed until
        // it steers straight again or has steered for 0.5 s in all.
        if (carControl->turnDirection != 0) {
            b_CheckBigImpactStep_Two = true;
            TurnGauge = moveTowards(TurnGauge, TimeToTurnBeforeImpact, dt);
            if (TurnGauge == TimeToTurnBeforeImpact) disarm();  // steered too long
        }
        if (carControl->turnDirection == 0 && TurnGauge != 0) disarm();  // the swerve is over
    } else {
        // Steering time used in one swerve comes back only once the car has slowed.
        BigImpactGauge = 0;
        TurnGauge = 0;
        b_CheckBigImpactStep_One = false;
    }
}

void impact::onCollisionEnter(const vexa::Collision& collision) {
    GameObject* other = contactObject(collision);
    if (!carControl || carControl->b_AccelerationImpact || !other || !other->compareTag(kTag_Car) ||
        carControl->raceIsFinished)
        return;
    // Vexa_Skid reads this flag and keeps an AI car's skid sound on until StopAcceleration clears
    // it.
    if (carAI) carAI->b_Impact = true;

    carControl->BrakeForce = 0;
    carControl->Coeff = 0;
    carControl->CoeffZ = 0;

    // Only a human car armed at top speed deals the big impact.
    const auto* otherAI = other->getComponent<CarAI>();
    const auto* otherImpact = other->getComponent<impact>();
    const bool small = (otherAI && otherAI->enabled()) || !otherImpact || !otherImpact->b_CheckBigImpactStep_Two;
    const ImpactSize size = small ? kSmallImpact : kBigImpact;
    power = size.power;
    // Must be set before the routine starts, because its loop reads this member for the length of
    // the wait.
    timerDisableAccelerationAndRotation = size.duration;
    if (audioSource) audioSource->volume = size.volume;

    const Vector3 position = transform().position();
    // A velocity change ignores mass: against the direction of travel, a small impact takes a car
    // from 4 units/s to 3.5, a big one to 3.25.
    if (vexa::Rigidbody* rb = carControl->rb)
        rb->addForceAtPosition(-rb->velocity().normalized() * power, position, vexa::Rigidbody::ForceMode::VelocityChange);
    if (audioSource) audioSource->play();

    // A collision may come without contact points, so the list is checked before its first entry
    // is read.
    const Vector3 dir = collision.contacts.empty() ? Vector3::zero() : (position - collision.contacts[0].point).normalized();
    startRoutine("StopAcceleration", StopAcceleration(dir));
}

Routine impact::StopAcceleration(Vector3) {
    carControl->b_AccelerationImpact = true;
    float timer = 0;
    // The timer lands exactly on the duration, which ends the loop: 0.25 s at 0.02 s a frame takes
    // 13 passes.
    while (timer < timerDisableAccelerationAndRotation) {
        timer = moveTowards(timer, timerDisableAccelerationAndRotation, time().deltaTime);
        co_await vexa::nextFrame();
    }
    carControl->b_AccelerationImpact = false;
    if (carAI) carAI->b_Impact = false;
    // The contact handler set these three to zero, so the routine has to reach this point for the
    // car to get its grip back.
    carControl->BrakeForce = kRestoredBrakeForce;
    carControl->Coeff = kRestoredCoeff;
    carControl->CoeffZ = kRestoredCoeffZ;
    co_await vexa::nextFrame();
}

} // namespace vexa_game
