#pragma once
// Car-to-car impacts: the hit car loses a little speed and all its grip for a
// moment. A human car that holds top speed and then swerves is "armed": the
// car it hits suffers the big impact.
#include "game_base.h"

namespace vexa {
class AudioSource;
struct Collision;
} // namespace vexa

namespace vexa_game {

class CarAI;
class CarController;

class impact : public Component {
public:
    static void reflect(vexa::Fields<impact>& f);

    vexa::AudioSource* audioSource = nullptr;  // first audio source on the car
    CarController* carControl = nullptr;
    CarAI* carAI = nullptr;                     // set once the AI is seen enabled
    float power = 0.5f;                         // units/s taken off by the last impact
    bool b_CheckBigImpactStep_One = false;      // top speed held long enough
    bool b_CheckBigImpactStep_Two = false;      // armed
    float BigImpactGauge = 0;                   // s at top speed
    float TimeToEnableBigImpact = 0.5f;         // s
    float TurnGauge = 0;                        // s of steering since arming
    float TimeToTurnBeforeImpact = 0.5f;        // s
    float timerDisableAccelerationAndRotation = 0.25f;  // s of grip loss of the last impact

    void start() override;
    void update() override;
    void onCollisionEnter(const vexa::Collision& collision) override;

    Routine StopAcceleration(Vector3 dir);

private:
    void disarm();
};

} // namespace vexa_game
