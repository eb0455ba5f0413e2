// AI driver: start, difficulty values and random deviations, the driving step, contacts.
#include "ai/car_ai.h"

#include <cmath>

#include "ai/car_tag.h"
#include "ai/check_other_car_collision.h"
#include "ai/difficulty_manager.h"
#include "car/car_controller.h"
#include "car/car_path_follow.h"
#include "platform/route/waypoint_circuit.h"
#include "platform/assets/field_traits.h"
#include "platform/physics/collision.h"
#include "platform/physics/physics_world.h"
#include "state/pref_keys.h"
#include "state/scene_names.h"

namespace vexa_game {

namespace {

constexpr float kContactSpeed = 1.5f;      // units/s, softer contacts are ignored
constexpr float kFlankRayLength = 0.45f;   // units

// Drops the height so that angles are measured on the horizontal plane and slopes do not count.
Vector3 flat(Vector3 v) { return {v.x, 0, v.z}; }

// Any index outside the list, negative ones included, gives the fallback, so callers need no
// length check.
template <class T> T pick(const std::vector<T>& list, int k, T fallback) {
    return k >= 0 && k < static_cast<int>(list.size()) ? list[static_cast<size_t>(k)] : fallback;
}

} // namespace

// The names are plain strings, so renaming a member does not change the name it is bound to. The
// private clocks, turnRate_ and driveForce_ are not bound.
void CarAI::reflect(vexa::Fields<CarAI>& f) {
    f("myLayerMask", &CarAI::myLayerMask)("b_Pause", &CarAI::b_Pause)("Target", &CarAI::Target)(
        "carController", &CarAI::carController)("CarAIEulerRotation", &CarAI::CarAIEulerRotation)(
        "Obstacles", &CarAI::Obstacles)("smoothAvoid", &CarAI::smoothAvoid)(
        "b_DisableRotation", &CarAI::b_DisableRotation)("CheckCarVelocity", &CarAI::CheckCarVelocity)(
        "CarMoveForward", &CarAI::CarMoveForward)("b_endBackward", &CarAI::b_endBackward)(
        "carWaitBeforeBackwardDuration", &CarAI::carWaitBeforeBackwardDuration)(
        "carBackwardDuration", &CarAI::carBackwardDuration)("HowManyTimeCarCantMove", &CarAI::HowManyTimeCarCantMove)(
        "obj_pivotCheckCarCollisionRearRight", &CarAI::obj_pivotCheckCarCollisionRearRight)(
        "obj_pivotCheckCarCollisionFrontRight", &CarAI::obj_pivotCheckCarCollisionFrontRight)(
        "IsTouchingCar_OnHisRight", &CarAI::IsTouchingCar_OnHisRight)(
        "WaitBeforeTakingDecision", &CarAI::WaitBeforeTakingDecision)("SecondCarOnRight", &CarAI::SecondCarOnRight)(
        "allowRandomValues", &CarAI::allowRandomValues)("successRate_BestTargetPos", &CarAI::successRate_BestTargetPos)(
        "TargetPosMin", &CarAI::TargetPosMin)("TargetPosMax", &CarAI::TargetPosMax)(
        "successRate_BestOffsetSpeed", &CarAI::successRate_BestOffsetSpeed)("offsetSpeedMin", &CarAI::offsetSpeedMin)(
        "offsetSpeedMax", &CarAI::offsetSpeedMax)(
        "successRate_BestOffsetRandomEulerAngle", &CarAI::successRate_BestOffsetRandomEulerAngle)(
        "offsetRandomEulerAngleMin", &CarAI::offsetRandomEulerAngleMin)(
        "offsetRandomEulerAngleMax", &CarAI::offsetRandomEulerAngleMax)(
        "offsetRandomEulerAngle", &CarAI::offsetRandomEulerAngle)("angle", &CarAI::angle)(
        "b_contactWithOtherCar", &CarAI::b_contactWithOtherCar)("impact", &CarAI::impact)(
        "difficultyManager", &CarAI::difficultyManager)("ObstacleDistance", &CarAI::ObstacleDistance)(
        "raycastLength", &CarAI::raycastLength)("curveOvaidObstacle", &CarAI::curveOvaidObstacle)(
        "angleObstacle", &CarAI::angleObstacle)("b_Impact", &CarAI::b_Impact);
}

// The order matters: the target must be settled before it is handed to the side-contact components
// and before initRandomValue shifts it sideways. A target that is not found by name leaves the
// assigned one in place.
void CarAI::start() {
    carController = getComponent<CarController>();
    if (carController)
        if (GameObject* t = engine().find(routeTargetPart2Name(carController->playerNumber)))
            Target = t;
    // A car template cannot point into the scene: its side-contact component steers this target.
    if (Target)
        for (auto* side : gameObject().getComponentsInChildren<CheckOtherCarCollision>(true))
            if (!side->CarTarget) side->CarTarget = Target;
    initRandomValue();
}

// Loads this car's column of the chosen difficulty table, then draws the first deviations from it.
// Player 1, or a car without a controller or difficulty manager, leaves early with its values
// unchanged and nothing drawn.
void CarAI::initRandomValue() {
    if (GameObject* gm = engine().find(kObject_Game_Manager)) difficultyManager = gm->getComponent<DifficultyManager>();
    if (!difficultyManager || !carController || carController->playerNumber == 1) return;

    const int d = prefsOf(*this).getInt(std::string(kDifficultyChoise), kDifficultyChoise_Default);
    const auto& tables = difficultyManager->difficulties;
    // The stored choice may not match the tables present, so it is checked before indexing.
    // Returning here also skips the random draw.
    if (d < 0 || d >= static_cast<int>(tables.size())) {
        warn("No difficulty table for DifficultyChoise " + std::to_string(d) + " on " + std::string(kObject_Game_Manager) + " (" +
              std::to_string(tables.size()) + " entries): the AI keeps its own values");
        return;
    }
    const _difficulties& e = tables[static_cast<size_t>(d)];
    // The lists start at player 2: player 2 reads entry 0 and player 4 reads entry 2.
    const int k = carController->playerNumber - 2;
    // A short list keeps the designer value for the cars it does not reach.
    carController->offsetSpeedDifficultyManager =
        pick(e.addGlobalSpeedOffset, k, carController->offsetSpeedDifficultyManager);
    successRate_BestTargetPos = pick(e.waypointSuccesRate, k, successRate_BestTargetPos);
    TargetPosMin = pick(e.waypointMinTarget, k, TargetPosMin);
    TargetPosMax = pick(e.waypointMaxTarget, k, TargetPosMax);
    successRate_BestOffsetSpeed = pick(e.speedSuccesRate, k, successRate_BestOffsetSpeed);
    // Only the lower bound comes from the table; offsetSpeedMax stays as set on the component, and
    // so does offsetRandomEulerAngleMax below.
    offsetSpeedMin = pick(e.speedOffset, k, offsetSpeedMin);
    successRate_BestOffsetRandomEulerAngle =
        pick(e.rotationSuccesRate, k, successRate_BestOffsetRandomEulerAngle);
    offsetRandomEulerAngleMin = pick(e.rotationOffset, k, offsetRandomEulerAngleMin);
    F_RandomCarValues();
}

// Makes three separate draws, for lateral position, speed and turning rate. A draw above the
// success rate gives a random deviation, otherwise the ideal value 0: at a rate of 70, a draw of
// 71 deviates and one of 70 does not.
void CarAI::F_RandomCarValues() {
    if (!allowRandomValues) return;
    vexa::Random& rnd = engine().random();

    int r = rnd.range(0, 101);
    const float x = successRate_BestTargetPos < r ? rnd.range(TargetPosMin, TargetPosMax) : 0.f;
    // The whole local position is overwritten, so an earlier offset is replaced, not added to, and
    // local y and z return to 0.
    if (Target) Target->transform().setLocalPosition({x, 0, 0});

    r = rnd.range(0, 101);
    const float speed = successRate_BestOffsetSpeed < r ? rnd.range(offsetSpeedMin, offsetSpeedMax) : 0.f;
    if (carController) carController->randomSpeedOffset = speed;

    r = rnd.range(0, 101);
    offsetRandomEulerAngle = successRate_BestOffsetRandomEulerAngle < r
                                 ? rnd.range(offsetRandomEulerAngleMin, offsetRandomEulerAngleMax)
                                 : 0.f;
}

// One driving step. The rays come first because steering reads Obstacles and ObstacleDistance from
// the same step. Acceleration follows steering, so the b_DisableRotation it sets takes effect in
// the next step's steering.
void CarAI::fixedUpdate() {
    if (!carController) return;
    if (b_Impact) {
        // A car held by a hit does not drive, but the time it faces the wrong way still counts.
        if (!carController->b_CarIsRespawning && !carController->b_CountdownActivate) CheckWrongWay();
        return;
    }
    // During a respawn or the countdown the car is not expected to move, so the pedals are
    // released and the lost time starts again from 0 afterwards.
    if (carController->b_CarIsRespawning || carController->b_CountdownActivate) {
        carController->b_btn_Acce = false;
        carController->b_btn_Break = false;
        lostClock_ = 0;
        endTurnRound();
        return;
    }
    CheckObstacles();
    CheckWrongWay();
    TurnLeftAndRight();
    Acceleration();
    CheckCarLocalVelocity();
    CheckRouteProgress();
}

// Respawns a car that keeps driving without getting further along the route. While paused, after
// the finish or without a track, the clock holds its value instead of resetting.
void CarAI::CheckRouteProgress() {
    const CarPathFollow* follow = getComponent<CarPathFollow>();
    if (b_Pause || !follow || !follow->Track || carController->raceIsFinished) return;
    // Laps are counted from 1, so on lap 2 of a 100 unit track, 30 units in, progress is 130.
    const float progress =
        static_cast<float>(follow->iLapCounter - 1) * follow->Track->length() + follow->progressDistance;
    // The mark moves only after a full kGainedGround beyond it: from a mark of 130, progress of
    // 130.9 still counts as lost time and 131 resets the clock. Going back and forth over the same
    // ground therefore gains nothing.
    if (progress >= routeMark_ + kGainedGround) {
        routeMark_ = progress;
        lostClock_ = 0;
        return;
    }
    lostClock_ += time().deltaTime;
    if (lostClock_ < kLostTime) return;
    // Cleared before the respawn, or the next step would ask for another one at once. The mark
    // stays where it was.
    lostClock_ = 0;
    carController->RespawnTheCar();
}

// Finds which side is blocked and how far away, for TurnLeftAndRight, then looks for a car
// alongside on the right. Later rays override earlier ones. With a raycastLength of 6, the nose
// ray reaches 6 units, the straight wheel rays 3 and the diagonals 4.2.
void CarAI::CheckObstacles() {
    Obstacles = "Null";
    const auto* world = physics_.find(*this);
    if (!world) return;

    const float L = raycastLength;
    // A car without a nose collider looks from its own origin.
    GameObject* nose = carController->frontCapsuleCollider;
    const Transform& n = nose ? nose->transform() : transform();
    const Vector3 forward = n.forward();
    const Vector3 right = n.right();
    vexa::RaycastHit hit;
    // The direction is normalized because the diagonals are sums longer than 1, which keeps the
    // length in units. All casts share one hit, so its distance must be copied before the next
    // cast.
    auto seen = [&](Vector3 from, Vector3 dir, float length) {
        return world->raycast(from, dir.normalized(), hit, length, myLayerMask);
    };

    if (seen(n.position(), forward, L)) {
        angleObstacle = vexa::signedAngle(flat(hit.normal), flat(forward), Vector3::up());
        // An angle of exactly 0 falls on the "Right" side, so a nose hit always names a side.
        Obstacles = angleObstacle < 0 ? "Left" : "Right";
        ObstacleDistance = hit.distance;
    }
    const auto& wheels = carController->RayCastWheels;
    // Wheel entry 0 is the right one and entry 1 the left one; a shorter list merely drops the
    // rays of the missing wheel.
    GameObject* wheelRight = wheels.size() > 0 ? wheels[0] : nullptr;
    GameObject* wheelLeft = wheels.size() > 1 ? wheels[1] : nullptr;
    // The straight wheel rays only fill in for a nose ray that saw nothing; the left wheel is
    // tried first.
    if (Obstacles == "Null") {
        if (wheelLeft && seen(wheelLeft->transform().position(), forward, 0.5f * L)) {
            Obstacles = "Left";
            ObstacleDistance = hit.distance;
        } else if (wheelRight && seen(wheelRight->transform().position(), forward, 0.5f * L)) {
            Obstacles = "Right";
            ObstacleDistance = hit.distance;
        }
    }
    // The left diagonal wins over every other ray, so the right one is cast only when it sees nothing.
    if (wheelLeft && seen(wheelLeft->transform().position(), forward - 0.4f * right, 0.7f * L)) {
        Obstacles = "Left";
        ObstacleDistance = hit.distance;
    } else if (wheelRight && seen(wheelRight->transform().position(), forward + 0.4f * right, 0.7f * L)) {
        Obstacles = "Right";
        ObstacleDistance = hit.distance;
    }

    GameObject* front = obj_pivotCheckCarCollisionFrontRight;
    GameObject* rear = obj_pivotCheckCarCollisionRearRight;
    // Without both pivots the flank is not tested, and IsTouchingCar_OnHisRight keeps its value.
    if (!front || !rear) return;
    vexa::RaycastHit frontHit;
    vexa::RaycastHit rearHit;
    const Transform& ft = front->transform();
    const Transform& rt = rear->transform();
    // The front pivot looks backwards and the rear pivot forwards, both leaning slightly to the
    // right, so the two short rays run towards each other along the flank. Only when both meet a
    // car does it count as side by side.
    const bool frontCar = world->raycast(ft.position(), (0.2f * ft.right() - ft.forward()).normalized(), frontHit,
                                         kFlankRayLength, vexa::kAllLayers) &&
                          carObjectOf(frontHit.gameObject(), frontHit.rigidbody);
    // The rear ray matters only beside a car seen by the front one.
    const bool rearCar = frontCar &&
                         world->raycast(rt.position(), (rt.forward() + 0.2f * rt.right()).normalized(), rearHit,
                                        kFlankRayLength, vexa::kAllLayers) &&
                         carObjectOf(rearHit.gameObject(), rearHit.rigidbody);
    if (frontCar && rearCar) {
        IsTouchingCar_OnHisRight = true;
        constexpr const char* kDecision = "Take_Decision_Because_Car_Touch_Other_Car_On_His_Right";
        // The clock stays 0 until the routine's first frame, so the running check matters too.
        if (WaitBeforeTakingDecision == 0 && !isRoutineRunning(kDecision)) {
            SecondCarOnRight = rearHit.gameObject();
            startRoutine(kDecision, Take_Decision_Because_Car_Touch_Other_Car_On_His_Right());
        }
    } else {
        // Only the flag is cleared here; a decision already started is left to run.
        IsTouchingCar_OnHisRight = false;
    }
}

// Gives the side of the target: 1 right, -1 left, 0 straight ahead or behind. With forward
// (0,0,1), target (1,0,0) and up (0,1,0), the cross product is (0,1,0) and the result 1.
float CarAI::AngleDir(Vector3 _forward, Vector3 _targetDir, Vector3 _up) {
    const float d = vexa::dot(vexa::cross(_forward, _targetDir), _up);
    return d > 0 ? 1.f : d < 0 ? -1.f : 0.f;
}

// Sets the steering buttons for the direction and turnRate_ for the strength, from the target's
// side and the obstacle found this step.
void CarAI::TurnLeftAndRight() {
    if (!Target) return;
    const Transform& car = transform();
    GameObject* nose = carController->frontCapsuleCollider;
    const Vector3 nosePos = nose ? nose->transform().position() : car.position();
    const Vector3 toTarget = Target->transform().position() - nosePos;
    const Vector3 heading = car.forward();

    const Vector3 a = flat(toTarget);
    const Vector3 b = flat(heading);
    // A target right at the nose, or a vertical heading, leaves no horizontal direction to
    // compare, so the angle is taken as 0.
    angle = a.magnitude() * b.magnitude() < 1e-15f ? 0.f : vexa::angle(a, b);
    const float side = AngleDir(heading, toTarget, car.up());

    // The angle is kept up to date during a contact pause, but the buttons and turning rate stay
    // as they were.
    if (b_contactWithOtherCar) return;

    const float rate = offsetRandomEulerAngle + static_cast<float>(CarAIEulerRotation);
    // A turn-round takes over steering only while the car still faces back; once it faces along
    // the route, normal steering resumes even if turnSide_ is still set.
    if (turnSide_ != 0 && facingBack_) {
        turnRoundSteering(rate);
        return;
    }
    CarController& c = *carController;
    auto steer = [&c](bool left, bool right) {
        c.b_btn_Left = left;
        c.b_btn_Right = right;
    };
    // While the car is not driving forward the factor is fixed and the obstacle sides are swapped
    // compared with forward driving: an obstacle on the right steers right, anything else left.
    float factor = 2;
    if (b_DisableRotation) {
        if (Obstacles == "Right")
            steer(false, true);
        else
            steer(true, false);
    } else {
        // The turn grows with the error: 15 degrees gives factor 1, 30 degrees gives 2. Obstacles
        // come before the target, and within 2 degrees of it the wheel is left straight.
        factor = angle / 15;
        if (Obstacles == "Left")
            steer(false, true);
        else if (Obstacles == "Right")
            steer(true, false);
        else if (side == 1 && std::fabs(angle) > 2)
            steer(false, true);
        else if (side == -1 && std::fabs(angle) > 2)
            steer(true, false);
        else
            steer(false, false);
    }

    if (Obstacles == "Null") {
        // After an obstacle, steering at the target fades back in at 0.5 per second, so it takes
        // two seconds to reach full strength.
        smoothAvoid = vexa::mathf::moveTowards(smoothAvoid, 1, time().deltaTime * 0.5f);
        turnRate_ = smoothAvoid * factor * rate;
    } else {
        smoothAvoid = 0;
        // 0 at the full ray length and near 1 at contact: an obstacle 1.5 units away with a
        // raycastLength of 6 gives 0.75, which the curve turns into steering strength.
        const float closeness = 1 - ObstacleDistance / raycastLength;
        turnRate_ = curveOvaidObstacle.evaluate(closeness) * rate * (c.b_UseSlidingSystem ? 0.1f : 9.f);
    }
}

// Holds exactly one pedal: the brake, which backs the car up, when either the stuck routine has
// cleared CarMoveForward or a turn-round still has backing up to do.
void CarAI::Acceleration() {
    if (b_Pause || b_contactWithOtherCar) return;
    CarController& c = *carController;
    const bool forward = CarMoveForward && backUpClock_ <= 0;
    b_DisableRotation = !forward;
    c.b_btn_Acce = forward;
    c.b_btn_Break = !forward;
}

// Starts the backing-up routine when the car is nearly still, and cancels it when speed returns.
// The flag checks keep a new start from being made while a wait or a backward phase is marked.
void CarAI::CheckCarLocalVelocity() {
    if (b_Pause || carController->raceIsFinished) return;
    const float speed = carController->_localVelovity();
    if (speed < kStuckSpeed && !CheckCarVelocity && !b_endBackward && !carController->b_CarIsRespawning) {
        startRoutine("WaitBeforeGoBackward", WaitBeforeGoBackward());
    } else if (speed >= kStuckSpeed && CheckCarVelocity) {
        stopRoutine("WaitBeforeGoBackward");
        // A stopped routine does not reach its remaining steps, so the flags for forward driving
        // are restored here.
        CarMoveForward = true;
        b_endBackward = false;
        b_DisableRotation = false;
    }
}

void CarAI::onCollisionEnter(const vexa::Collision& collision) {
    // Only a driving AI reacts; a human car's AI component stays out of its controls.
    if (!isActiveAndEnabled() || !carController) return;
    GameObject* otherCar = carObjectOf(collision.gameObject, collision.rigidbody);
    const float speed = collision.relativeVelocity.magnitude();
    if (speed <= kContactSpeed || !otherCar || b_contactWithOtherCar) return;
    // A car whose CarAI is missing or disabled, such as a human's, still counts as a contact.
    const CarAI* other = otherCar->getComponentInParent<CarAI>();
    if (other && other->isActiveAndEnabled()) return;  // AI nudges are part of racing
    // Set before the routine starts: it stops TurnLeftAndRight and Acceleration from pressing the
    // buttons again, and makes further contacts return early until it is cleared.
    b_contactWithOtherCar = true;
    carController->b_btn_Acce = false;
    carController->b_btn_Break = false;
    impact = speed;
    startRoutine("WaitAfterContact", WaitAfterContact());
}

void CarAI::StopCo() {
    stopAllRoutines();
    // What the stopped routines would have given back at their end: a decision cut short would
    // otherwise leave the car at the lowered force for the rest of the race, a contact pause with
    // its pedals held.
    driveForce_.reset();
    // CheckObstacles starts a new decision only when this is 0, so a leftover value would block
    // later ones.
    WaitBeforeTakingDecision = 0;
    b_contactWithOtherCar = false;
}

// A toggle, so two calls cancel out. Acceleration, the stuck check and the progress clock stop
// while it is on; the obstacle rays and steering do not.
void CarAI::Pause() { b_Pause = !b_Pause; }

} // namespace vexa_game
