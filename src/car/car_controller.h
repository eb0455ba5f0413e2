#pragma once
// One car: arcade driving on four ray-cast springs, its controls, life cycle,
// sounds, respawn and contacts. The operations are split over several sources
// by concern (car_controller*.cpp).
#include <memory>
#include <string>
#include <vector>

#include "car/driver_input.h"
#include "car/module_cache.h"
#include "game_base.h"
#include "platform/core/curve.h"
#include "platform/input/key_code.h"

namespace vexa {
class AudioSource;
class Collider;
class InputService;
class PhysicsWorld;
class Rigidbody;
class Text;
struct Collision;
} // namespace vexa

namespace vexa_game {

class CarAI;
class CarPathFollow;
class Game_Manager;
class grip_Datas;
class respawnOrder;

class CarController : public Component {
public:
    static void reflect(vexa::Fields<CarController>& f);

    // Nitro.
    Text* Text_Timer = nullptr;      // race clock, tag "Timer_Text"
    bool Nitro = false;
    int Game_Timer = 0;              // number parsed from the race clock
    int Game_Timer_Last = 0;         // clock value at which a pickup boost ends
    bool Nitro_UiOrPrefab = false;   // purchased boost, ended by the lap counter

    // General.
    bool SeeInspector = false;
    int myLayerMask = 0;             // layers hit by the wheel rays and ground probes
    bool b_Pause = false;
    AnimationCurve curveRotation;    // steering rate factor by ReachMaxRotation
    AnimationCurve curveAcceleration; // drive force factor by ReachMaxRotationAcc
    int playerNumber = 0;            // 1 and 2 are human players

    // Bindings: input channel names and key codes.
    std::string Input_Left = "Left";
    std::string Input_Right = "Right";
    std::string Input_Accelerator = "Vertical";
    std::string Input_Break = "";
    std::string Respawn = "";
    KeyCode key_Left = KeyCode::LeftArrow;
    KeyCode key_Right = KeyCode::RightArrow;
    KeyCode key_Up = KeyCode::UpArrow;
    KeyCode key_Down = KeyCode::DownArrow;
    KeyCode key_Respawn = KeyCode::H;

    // Speed and steering.
    float MaxSpeed = 3;                      // units/s
    float offsetSpeedDifficultyManager = 0;  // units/s
    float offsetSpeedForMobile = 0;          // units/s
    float CarRotationSpeed = 1.5f;           // steering build-up per second
    float offsetRotationForMobile = 0;       // added to CarRotationSpeed
    float Speed = 0;                         // units/s, last grounded step
    Rigidbody* rb = nullptr;

    // Suspension and drive.
    float springConstant = 0;        // N per unit of compression
    float damperConstant = 0;        // N per unit/s of compression speed
    float SpringHeight = 0.11f;      // units, skid-mark probe length
    float restLength = 0;            // units
    float dis = 0.2f;                // units, wheel ray length
    float offsetWheelFront = 1;      // units above the contact point
    float offsetWheelRear = 1;       // units above the contact point
    Vector3 eulerAngleVelocity;      // degrees/s about x, y, z at full steering
    float Force = 120;               // N at full throttle
    float BrakeForce = 35;           // drag factor
    GameObject* t_ApplyForce = nullptr;
    float Coeff = 0.15f;             // forward share of the drag
    float refCoeffZ_Min = 0.5f;      // sideways grip at full lock
    float refCoeffZ_Max = 1.5f;      // normal sideways grip
    float CoeffZWhenCarIsSlow = 10;  // sideways grip of a slow idle car
    float CoeffZ = 1.5f;             // current sideways share of the drag
    Vector3 com;                     // centre of mass, car frame, units
    float DirBackward_ = 1;          // +1 forward .. -1 reversing
    int NumberOfWheelThatTouchGround = 0;

    // Wheels: 0, 1 front; 2, 3 rear; 0 and 2 on one side.
    float LenghtWheelsDistance = 0.127f;  // units
    float RearWheelsDistance = 0.07f;     // units
    float FrontWheelsDistance = 0.07f;    // units
    std::vector<GameObject*> RayCastWheels;
    std::vector<float> springforce2 = std::vector<float>(4, 0.f);      // N
    std::vector<float> damperForce2 = std::vector<float>(4, 0.f);      // N
    std::vector<float> previous_Length2 = std::vector<float>(4, 0.f);  // units
    std::vector<float> current_Length2 = std::vector<float>(4, 0.f);   // units
    std::vector<float> springVelocity2 = std::vector<float>(4, 0.f);   // units/s
    GameObject* rearCapsuleCollider = nullptr;
    GameObject* frontCapsuleCollider = nullptr;
    float PicWheelSize = 0.19f;  // units
    float WheelSizeRear = 0;     // units
    float WheelSizeFront = 0;    // units
    std::vector<GameObject*> Wheel_X_Rotate = std::vector<GameObject*>(4, nullptr);
    std::vector<float> Wheel_X_RefLocalPosition;  // rest local heights, units
    std::vector<GameObject*> Wheel_Z_Rotate = std::vector<GameObject*>(4, nullptr);
    std::vector<float> tmpAngle = std::vector<float>(4, 0.f);  // [0] steer-hold gauge, [1] wheel angle, degrees

    // Audio.
    AudioSource* audio_ = nullptr;   // engine
    float MaxAudioPitch = 0.9f;      // pitch added at top speed
    AudioSource* objSkid_Sound = nullptr;
    AudioSource* obj_CarImpact_Sound = nullptr;
    float impactVolumeMax = 0.3f;
    bool Once = false;               // the skid sound is on
    bool b_Grounded_Audio = false;

    // Control state.
    float tmpmulti = 0;              // throttle multiplier
    float tmprotate = 0;             // turning enable 0..1
    float Input_Acceleration = 0;    // -1 full reverse .. 1 full forward
    bool b_btn_Acce = false;
    bool b_btn_Break = false;
    float btn_Rotation = 0;          // -1 left .. 1 right
    bool b_btn_Left = false;
    bool b_btn_Right = false;
    bool b_RespawnMobile = false;

    // Respawn and structure.
    GameObject* CarBodyCollider = nullptr;
    CarPathFollow* carPathFollow = nullptr;
    float timerBeforeRespawn = 0;    // s, stuck timer
    GameObject* RespawnCloud = nullptr;
    bool b_CarIsRespawning = false;
    float DurationBeforeCarRespawn = 1;  // s
    GameObject* objRespawn = nullptr;
    GameObject* Capsule_Rear = nullptr;
    GameObject* Capsule_Front = nullptr;
    GameObject* BodyCollider = nullptr;
    Collider* ColliderCarOnBack = nullptr;  // roof trigger
    GameObject* Grp_BodyPlusBlobShadow = nullptr;
    GameObject* pivotCarSelection = nullptr;
    float pivotOffsetZ = 0;          // units

    // AI, steering state and race state.
    bool b_AutoAcceleration = false; // driven by the AI driver
    bool b_random = false;
    bool b_allowRandomCarValue = true;
    CarAI* carAI = nullptr;
    float randomSpeedOffset = 0;     // units/s
    bool b_CarAccelerate = false;
    float tmpFakeBodyRotation = 0;   // degrees
    float BodyRotationValue = 5;     // degrees
    bool StopAcceleration = false;   // a wheel touched a "Wall" this step
    float Slide_01 = 1;              // weight of the car's up axis
    float Slide_02 = 0;              // weight of world up
    float Slide_03 = 0;              // blend clock 0..1
    AnimationCurve curve_01;
    float ReachMaxRotation = 0;      // steering build-up 0..1
    float ReachMaxRotationAcc = 0;   // drive build-up 0..1
    int turnDirection = 0;           // -1 left, 0 straight, 1 right
    bool b_CarMoveForward = true;
    float t = 0;                     // s, shared by the respawn and landing routines
    bool raceIsFinished = false;
    Game_Manager* gameManager = nullptr;
    bool b_CountdownActivate = false;
    bool b_MaxAccelerationAfterCountdown = true;
    Vector3 tmpVelocity;             // units/s, saved on pause
    GameObject* camTarget = nullptr;
    bool b_InitInputWhenGameStart = true;
    Vector3 refEulerAngleVelocity;   // degrees/s
    float GripForward = 1;
    float SlideCoeff = 1;
    float SlideEulerAngleY = 20;     // degrees
    Vector3 movement2;
    Vector3 prevpos2;
    Vector3 newpos2;
    Vector3 fwd2;
    int LastSuface = 0;
    bool b_UseSlidingSystem = false;
    std::shared_ptr<grip_Datas> gripSurface;
    respawnOrder* respawnManager = nullptr;
    bool b_AccelerationImpact = false;
    bool b_IsMine = false;
    bool onlineNoFakeRotation = false;
    float offsetRotationWall = 0;    // per step, times eulerAngleVelocity

    // Creation, start and the physics step (car_controller.cpp, car_controller_setup.cpp).
    void awake() override;
    void start() override;
    void fixedUpdate() override;

    // Driving step (car_controller.cpp).
    void Nitro_System();
    void Vexa_carV1();
    float _localVelovity() const;    // forward speed in the car's frame, units/s
    float Vexa_KMH() const;
    float AngleDir(Vector3 _forward, Vector3 _targetDir, Vector3 _up) const;
    void CheckSurface();
    void groundGrip();               // the surface lookup each step, held off during an impact

    // Controls (car_controller_controls.cpp).
    void UpdateCarInputs();
    KeyCode FindTheKeyCodeUpdate(const std::string& playerLoad) const;
    void InitPlayerButton(const std::string& _Input_Left, const std::string& _Input_Right,
                          const std::string& _Input_Accelerator, const std::string& _Input_Break,
                          const std::string& _Respawn);
    void ControlStage();             // this step's driver input, then respawn request, throttle, steering
    bool DriveInputTest() const;     // may the drive build up this step (from this step's driver input)
    // What the car's driver asks for now: virtual buttons, and a player's keys and channels.
    DriverInput sampleDriverInput() const;
    void Btn_AccelerationActivate();
    void Btn_AccelerationDeactivate();
    void Btn_BreakActivate();
    void Btn_BreakDeactivate();
    void Btn_LeftActivate();
    void Btn_LeftDeactivate();
    void Btn_RightActivate();
    void Btn_RightDeactivate();
    void Btn_Respawn();

    // Set-up, activation, pause and audio (car_controller_setup.cpp).
    void InitCarAudioSource();
    Routine Vexa_I_audioFadeIn();
    void DeactivateCar();
    void ActivateCar();              // starts I_ActivateCar
    Routine I_ActivateCar();
    void Pause();                    // toggles
    Routine I_AllowRandomCarValue();

    // Respawn (car_controller_respawn.cpp).
    void RespawnTheCar();
    GameObject* FindClosestCheckpoint() const;
    Routine RepawnInitialization();
    void onTriggerEnter(Collider& other) override;  // "RespawnZone"

    // Contacts: nitro pickups and impact sound (car_controller_contacts.cpp).
    void onCollisionEnter(const Collision& collision) override;
    // A "Nitro1"/"Nitro2" pickup touched by collision or trigger: boost and remove it.
    void pickUpNitro(GameObject& pickup);

    // True when the AI driver drives this car.
    bool isAI() const { return b_AutoAcceleration; }

    // This step's driver input, taken at the start of the control stage; the step reads nothing else
    // of the driver.
    DriverInput driverInput;

    // MaxSpeed increase of the running pickup boost, taken back when it ends.
    float nitroPickupIncrease = 0;   // units/s

private:
    ModuleCache<vexa::PhysicsWorld> physics_;
    ModuleCache<vexa::InputService> input_;  // none in a run without input

    // What a driving step measured at its start, for the steps that follow.
    struct StepContext {
        float dt = 0;      // s, the fixed step
        bool ai = false;
        Vector3 velocity;  // units/s, before this step's forces
        float v = 0;       // |velocity|
        Vector3 lv;        // velocity in the car's frame
        float S = 0;       // top speed, units/s, taken at the ground contact
    };
    void bodyRoll(const StepContext& s);
    void wheels(const StepContext& s);
    void suspensionBlend(const StepContext& s, float slope);
    void wheelVisual(Transform& wheel, int i, float hitDistance, float hitY, float rest, float dt);
    void landingCheck(const StepContext& s);
    void groundContact(StepContext& s);
    void drive(const StepContext& s);
    void steerHold(const StepContext& s);
    void steeringVisualAndPitch(const StepContext& s);
    float reverseFactor(const StepContext& s);  // the turning rate factor m
    void centreOfMassAndSpin(const StepContext& s);
    void turning(const StepContext& s, float m);
    void stuckTimer(const StepContext& s, float speed);

    bool onlineMode() const;         // "OnlineMultiPlayer": the car applies no drive of its own
    void steer(int direction);       // -1 left, 1 right
    void releaseSteering();
};

} // namespace vexa_game
