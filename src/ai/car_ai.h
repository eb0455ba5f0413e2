#pragma once
// The computer driver: steers at its route target, avoids obstacles,
// backs up when stuck and reacts to contacts.
#include <functional>
#include <optional>
#include <string>

#include "car/module_cache.h"
#include "game_base.h"

namespace vexa {
class PhysicsWorld;
struct Collision;
} // namespace vexa

namespace vexa_game {

class CarController;
class DifficultyManager;

class CarAI : public Component {
public:
    static void reflect(vexa::Fields<CarAI>& f);

    int myLayerMask = 0;  // layers the obstacle rays test
    bool b_Pause = false;
    GameObject* Target = nullptr;  // "P<n>_Target_Part2"; local x is the lateral offset
    CarController* carController = nullptr;
    int CarAIEulerRotation = 70;  // base turning rate, degrees/s scale
    std::string Obstacles = "Null";  // "Null", "Left" or "Right"
    float smoothAvoid = 0;  // 0..1
    bool b_DisableRotation = false;
    bool CheckCarVelocity = false;
    bool CarMoveForward = true;
    bool b_endBackward = false;
    float carWaitBeforeBackwardDuration = 2;  // s
    float carBackwardDuration = 1;  // s
    int HowManyTimeCarCantMove = 0;
    GameObject* obj_pivotCheckCarCollisionRearRight = nullptr;
    GameObject* obj_pivotCheckCarCollisionFrontRight = nullptr;
    bool IsTouchingCar_OnHisRight = false;
    float WaitBeforeTakingDecision = 0;  // s
    GameObject* SecondCarOnRight = nullptr;
    bool allowRandomValues = true;
    int successRate_BestTargetPos = 100;  // %
    float TargetPosMin = -0.15f;  // units
    float TargetPosMax = 0.15f;  // units
    int successRate_BestOffsetSpeed = 100;  // %
    float offsetSpeedMin = -0.15f;  // units/s
    float offsetSpeedMax = 0;  // units/s
    int successRate_BestOffsetRandomEulerAngle = 100;  // %
    float offsetRandomEulerAngleMin = -10;  // degrees/s scale
    float offsetRandomEulerAngleMax = 0;  // degrees/s scale
    float offsetRandomEulerAngle = 0;
    float angle = 0;  // degrees, heading to target on the horizontal plane
    bool b_contactWithOtherCar = false;
    float impact = 0;  // units/s, then s
    DifficultyManager* difficultyManager = nullptr;
    float ObstacleDistance = 0;  // units
    float raycastLength = 6;  // units
    vexa::AnimationCurve curveOvaidObstacle;
    float angleObstacle = 0;  // degrees
    bool b_Impact = false;

    void start() override;
    void fixedUpdate() override;
    void onCollisionEnter(const vexa::Collision& collision) override;

    void initRandomValue();
    void F_RandomCarValues();
    void CheckObstacles();
    void TurnLeftAndRight();
    void Acceleration();
    void CheckCarLocalVelocity();
    static float AngleDir(Vector3 _forward, Vector3 _targetDir, Vector3 _up);

    vexa::Routine WaitBeforeGoBackward();
    vexa::Routine WaitAfterContact();
    vexa::Routine Take_Decision_Because_Car_Touch_Other_Car_On_His_Right();

    void StopCo();
    void Pause();

    static constexpr float kStuckSpeed = 0.2f;  // units/s, slower counts as not moving
    static constexpr float kLostTime = 10;      // s of racing without gaining ground before a respawn
    static constexpr float kGainedGround = 1;   // units along the route that count as progress

    // A car that drives on without gaining ground along the route (turned round after a spin, or
    // under a bridge its target is on) goes back to the road by its target after kLostTime.
    void CheckRouteProgress();

    static constexpr float kTurnRoundDelay = 0.3f;  // s facing the wrong way before the car turns round
    static constexpr float kBlockedTime = 0.4f;     // s blocked in a turn-round before it backs up
    static constexpr float kBlockedDistance = 0.25f;  // units from the nose to an obstacle that blocks a turn-round
    static constexpr float kWrongWayLimit = 2.8f;   // s facing the wrong way before a respawn
    static constexpr float kTurnedRoundTime = 0.3f;  // s facing along the route that end a turn-round

    // A car that faces against the route (after a spin or a crash) turns round towards its target
    // at once, whatever its obstacle rays see, backing up with the wheel the other way when it is
    // blocked; one still facing the wrong way after kWrongWayLimit (held by hits or not) is respawned.
    void CheckWrongWay();

    // The turning rate this driver asks of its car, degrees/s about the car's y axis at full
    // steering; none until it first steers, so the car's own tuning holds until then. The car
    // takes it into its driver input and leaves its own eulerAngleVelocity as the designer set it.
    std::optional<float> turnRate() const { return turnRate_; }
    // The drive force it asks for while a side-by-side decision holds it back; none otherwise.
    // A decision cut short by a respawn (StopCo) gives the full force back.
    std::optional<float> driveForce() const { return driveForce_; }

private:
    std::optional<float> turnRate_;
    std::optional<float> driveForce_;
    float routeMark_ = 0;  // route units from the start of the race, last time the car gained ground
    float lostClock_ = 0;  // s since then
    float wrongWayClock_ = 0;  // s facing against the route
    float blockedClock_ = 0;   // s blocked while turning round
    float backUpClock_ = 0;    // s of backing up left in a turn-round
    float turnSide_ = 0;       // 1 right, -1 left: the side a turn-round keeps to; 0 when none runs
    float alongClock_ = 0;     // s facing along the route again during a turn-round
    bool facingBack_ = false;  // facing against the route this step
    ModuleCache<vexa::PhysicsWorld> physics_;

    // More than a right angle between the car's heading and the route at its progress point.
    bool facingAgainstRoute() const;
    void endTurnRound();
    // Steering of a turn-round: towards its side going forward, the other way backing up.
    void turnRoundSteering(float rate);

    // Moves clock to end by each frame's duration, not while paused; eachFrame runs after each advance.
    vexa::Routine countTo(float& clock, float end, std::function<void()> eachFrame = {});
};

} // namespace vexa_game
