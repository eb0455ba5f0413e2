// Bindings, the control stage (respawn request, throttle, steering), the
// drive-input test and the virtual buttons.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "car/car_fixture.h"
#include "input/init_mobile_inputs.h"
#include "state/pref_keys.h"

namespace car_test {
namespace {

using vexa_game::bindingKey;
using vexa_game::kDevice_Desktop;
using vexa_game::kDevice_Pad;

// Sets one input source at a time on a standing car (key, pad axis, virtual button or stored
// binding), runs fixed steps and reads the car's public state. A step samples the sources into
// driverInput, and throttle, steering and respawn follow from that record, so a change shows up
// only after the next step. Ramp values are written as steps times rate times kDt, with kDt at
// 0.02 s. Respawn requests are seen through the log, where this helper counts whole equal lines,
// so "Car Respawn" is not counted as "Respawn".
int linesEqual(const Log& log, const std::string& line) {
    const auto& lines = log.captured();
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

// A car standing on flat ground, bindings as set on the component.
struct StandingCar {
    // The order of the members matters: the scene must exist before make adds a car to it, and the
    // reference is bound to that car last.
    CarScene s;
    CarParts p;
    CarController& car;
    // One step lets the car start up before a test touches its fields.
    explicit StandingCar(CarSpec spec = {}) : p(make(s, spec)), car(*p.car) { s.steps(1); }
    // Static because it runs while the StandingCar itself is still being built. The ground goes in
    // before the car that stands on it.
    static CarParts make(CarScene& s, const CarSpec& spec) {
        s.addGround();
        return s.addCar(spec);
    }
};

CarSpec aiSpec() {
    CarSpec spec;
    spec.ai = true;
    // A number beyond the two human players, whose bindings are the ones stored below.
    spec.playerNumber = 3;
    return spec;
}

// By default the store isn't read, so a test works with the names and keys set on the component.
CarSpec playerSpec(int player, bool loadBindings = false) {
    CarSpec spec;
    spec.playerNumber = player;
    spec.loadBindings = loadBindings;
    return spec;
}

// ---- bindings ----

// Pad and keyboard bindings of the five actions a car reads: left, right, acceleration, break, respawn.
struct PlayerBindings {
    std::string pad[5];
    std::string desktop[5];
};

// Indexed by player number minus one.
const PlayerBindings kDefaults[2] = {
    {{"Joystick1Axis1", "Joystick1Axis1", "Joystick1Axis6", "Joystick1Axis5", "Joystick1Button19"},
     {"LeftArrow", "RightArrow", "UpArrow", "DownArrow", "H"}},
    {{"Joystick2Axis1", "Joystick2Axis1", "Joystick2Axis6", "Joystick2Axis5", "Joystick2Button19"},
     {"S", "F", "E", "D", "C"}},
};

void storeDefaults(PrefStore& prefs) {
    // The fifth action, respawn, is stored in slot 5; slot 4 is not among those a car reads.
    const int slots[5] = {0, 1, 2, 3, 5};
    for (int player = 1; player <= 2; ++player)
        for (int i = 0; i < 5; ++i) {
            const PlayerBindings& b = kDefaults[player - 1];
            prefs.setString(bindingKey(player, kDevice_Pad, slots[i]), b.pad[i]);
            prefs.setString(bindingKey(player, kDevice_Desktop, slots[i]), b.desktop[i]);
        }
}

TEST(CarBindings, EachCarLoadsItsOwnPlayersBindingsWhenCreated) {
    struct Case {
        int player;
        std::string pad[5];
        KeyCode keys[5];
    };
    // Nothing is stored for player 3, so its names come out empty and its keys as None.
    const Case cases[] = {
        {1,
         {"Joystick1Axis1", "Joystick1Axis1", "Joystick1Axis6", "Joystick1Axis5", "Joystick1Button19"},
         {KeyCode::LeftArrow, KeyCode::RightArrow, KeyCode::UpArrow, KeyCode::DownArrow, KeyCode::H}},
        {2,
         {"Joystick2Axis1", "Joystick2Axis1", "Joystick2Axis6", "Joystick2Axis5", "Joystick2Button19"},
         {KeyCode::S, KeyCode::F, KeyCode::E, KeyCode::D, KeyCode::C}},
        {3,
         {"", "", "", "", ""},
         {KeyCode::None, KeyCode::None, KeyCode::None, KeyCode::None, KeyCode::None}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.player);
        CarScene s;
        // Filled before the car is added, because the car loads its bindings as it is created.
        storeDefaults(s.prefs());
        CarController& car = *s.addCar(playerSpec(c.player, true)).car;
        s.steps(1);
        EXPECT_EQ(car.Input_Left, c.pad[0]);
        EXPECT_EQ(car.Input_Right, c.pad[1]);
        EXPECT_EQ(car.Input_Accelerator, c.pad[2]);
        EXPECT_EQ(car.Input_Break, c.pad[3]);
        EXPECT_EQ(car.Respawn, c.pad[4]);
        EXPECT_EQ(car.key_Left, c.keys[0]);
        EXPECT_EQ(car.key_Right, c.keys[1]);
        EXPECT_EQ(car.key_Up, c.keys[2]);
        EXPECT_EQ(car.key_Down, c.keys[3]);
        EXPECT_EQ(car.key_Respawn, c.keys[4]);
    }
}

TEST(CarBindings, OnlineModeKeepsTheConstructorBindings) {
    for (const bool online : {true, false}) {
        CarScene s;
        storeDefaults(s.prefs());
        // The stored default for left is the same key the constructor sets, so a different key is
        // needed to tell whether the store was read.
        s.prefs().setString(bindingKey(1, kDevice_Desktop, 0), "S");
        if (online) s.prefs().setString(std::string(vexa_game::kWhich_GameMode), "OnlineMultiPlayer");
        CarController& car = *s.addCar(playerSpec(1, true)).car;
        s.steps(1);
        // In online mode even this explicit call must leave the constructor's bindings in place.
        car.UpdateCarInputs();
        EXPECT_EQ(car.key_Left, online ? KeyCode::LeftArrow : KeyCode::S) << online;
        EXPECT_EQ(car.Input_Accelerator, online ? "Vertical" : "Joystick1Axis6") << online;
        EXPECT_EQ(car.Input_Break, online ? "" : "Joystick1Axis5") << online;
    }
}

TEST(CarBindings, TheStoreIsReadOnlyWhenAsked) {
    CarScene s;
    storeDefaults(s.prefs());
    CarController& car = *s.addCar(playerSpec(1, false)).car; // the tuning zone clears the flag
    s.steps(1);
    // "Vertical" is the component's own name; the store holds "Joystick1Axis6" for this action, so
    // nothing has been read yet.
    EXPECT_EQ(car.Input_Accelerator, "Vertical");
    EXPECT_EQ(car.key_Respawn, KeyCode::H);
    // Respawn is H both on the component and in the stored defaults, so the change to R is what
    // shows the read.
    s.prefs().setString(bindingKey(1, kDevice_Desktop, 5), "R");
    // An explicit call reads the store even though the car was created with the flag off.
    car.UpdateCarInputs(); // the input menu closing
    EXPECT_EQ(car.key_Respawn, KeyCode::R);
    EXPECT_EQ(car.Input_Accelerator, "Joystick1Axis6");
}

TEST(CarBindings, KeyNamesResolveExactlyOrToNoKey) {
    CarScene s;
    CarController& car = *s.addCar().car;
    // A name must match in full, including case and spacing; anything else gives None and raises
    // no error.
    const std::pair<std::string, KeyCode> cases[] = {
        {"LeftArrow", KeyCode::LeftArrow},
        {"H", KeyCode::H},
        {"Return", KeyCode::Return},
        {"Joystick1Button16", KeyCode::Joystick1Button16},
        {"", KeyCode::None},
        {"leftarrow", KeyCode::None},
        {"Left Arrow", KeyCode::None},
        {"Mouse9", KeyCode::None},
    };
    for (const auto& [name, code] : cases) EXPECT_EQ(car.FindTheKeyCodeUpdate(name), code) << name;
    // Pins the number as well, so renumbering the enum fails here.
    EXPECT_EQ(toInt(car.FindTheKeyCodeUpdate("LeftArrow")), 276);
}

TEST(CarBindings, InitPlayerButtonSetsFourChannelsAndClearsRespawn) {
    CarScene s;
    CarController& car = *s.addCar().car;
    // Set beforehand to show that the call empties it: the fifth argument is not stored anywhere
    // this test looks.
    car.Respawn = "Joystick1Button19";
    car.InitPlayerButton("a", "b", "c", "d", "e");
    EXPECT_EQ(car.Input_Left, "a");
    EXPECT_EQ(car.Input_Right, "b");
    EXPECT_EQ(car.Input_Accelerator, "c");
    EXPECT_EQ(car.Input_Break, "d");
    EXPECT_EQ(car.Respawn, "");
}

TEST(CarBindings, PlayerOneHandsItselfToTheTouchButtons) {
    for (const int player : {1, 2}) {
        CarScene s;
        // Created before the car, so it is already in the scene when the car starts and hands
        // itself over.
        auto& mobile = s.e.createObject("Canvas_MobileButtons").addComponent<vexa_game::InitMobileInputs>();
        CarController& car = *s.addCar(playerSpec(player, true)).car;
        s.steps(1);
        // Player 2 must leave the pointer null.
        EXPECT_EQ(mobile.carController, player == 1 ? &car : nullptr) << player;
    }
}

// ---- throttle ----

TEST(CarThrottle, ChannelsPickForwardOrBrakeByTheirMode) {
    struct Case {
        const char* what;
        std::string accelerator, brake;
        int axis;
        float value;
        int direction;     // where Input_Acceleration heads
        bool accelerating; // b_CarAccelerate
        bool driveInput;   // the drive-input test
    };
    // Two equal names mean one shared axis, where the sign picks the direction and 0.4 is too
    // little but 0.6 is enough. With separate names forward needs the full 1, while the brake
    // reacts to 0.1. The drive-input test has rules of its own: at 0.99 it is true although the
    // car isn't accelerating, and for the separate brake it is the other way round.
    const Case cases[] = {
        {"shared -0.6 is forward", "Joystick1Axis2", "Joystick1Axis2", 2, -0.6f, 1, true, true},
        {"shared -0.4 is nothing", "Joystick1Axis2", "Joystick1Axis2", 2, -0.4f, 0, false, false},
        {"shared 0.6 is brake", "Joystick1Axis2", "Joystick1Axis2", 2, 0.6f, -1, true, true},
        {"separate 1 is forward", "Joystick1Axis6", "Joystick1Axis5", 6, 1.f, 1, true, true},
        {"separate 0.99 is not forward", "Joystick1Axis6", "Joystick1Axis5", 6, 0.99f, 0, false, true},
        {"separate brake above 0", "Joystick1Axis6", "Joystick1Axis5", 5, 0.1f, -1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StandingCar t;
        t.car.Input_Accelerator = c.accelerator;
        t.car.Input_Break = c.brake;
        t.car.Input_Acceleration = 0.5f;
        t.s.device.setAxis(1, c.axis, c.value);
        t.s.steps(1);
        // From 0.5 one step forward gives 0.5 + 0.16 = 0.66. Heading for 0 or for -1 both give
        // 0.42, so it is b_CarAccelerate below that tells brake from release.
        const float rate = (c.direction > 0 ? 8.f : 4.f) * kDt;
        EXPECT_FLOAT_EQ(t.car.Input_Acceleration,
                        vexa::mathf::moveTowards(0.5f, static_cast<float>(c.direction), rate));
        EXPECT_EQ(t.car.b_CarAccelerate, c.accelerating);
        EXPECT_EQ(t.car.DriveInputTest(), c.driveInput);
    }
}

TEST(CarThrottle, ANearlyFullSeparateChannelStillBuildsTheDrive) {
    StandingCar t;
    t.car.Input_Accelerator = "Joystick1Axis6";
    t.car.Input_Break = "Joystick1Axis5";
    t.car.Input_Acceleration = 1;
    t.s.device.setAxis(1, 6, 0.99f);
    t.s.steps(10);
    // The build-up grows by 2 per second, 0.4 after ten steps, while the throttle falls by 4 per
    // second from 1 to 0.2.
    EXPECT_NEAR(t.car.ReachMaxRotationAcc, 10 * 2 * kDt, 1e-4f);
    EXPECT_NEAR(t.car.Input_Acceleration, 1 - 10 * 4 * kDt, 1e-4f) << "eases toward 0 meanwhile";
}

TEST(CarThrottle, RampsTakeAnEighthAHalfAndAQuarterSecond) {
    struct Case {
        const char* what;
        float from, to;
        int steps; // the ramp's duration in 0.02 s steps, rounded up
        void (*input)(CarController&);
    };
    // Rising takes 1 / 8 = 0.125 s, or 6.25 steps, rounded up to 7. The brake covers 2 units at 4
    // per second in 0.5 s, which is 25 steps, and release covers 1 unit in 0.25 s, or 12.5 steps,
    // rounded up to 13.
    const Case cases[] = {
        {"full throttle from rest", 0, 1, 7, [](CarController& c) { c.b_btn_Acce = true; }},
        {"full brake from 1", 1, -1, 25, [](CarController& c) { c.b_btn_Break = true; }},
        {"released from 1", 1, 0, 13, [](CarController&) {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StandingCar t;
        t.car.Input_Acceleration = c.from;
        c.input(t.car);
        // Two steps early the ramp must still be on its way: the gaps left are 0.2, 0.16 and 0.12,
        // all above the limit below.
        t.s.steps(c.steps - 2);
        EXPECT_GT(std::fabs(t.car.Input_Acceleration - c.to), 0.05f);
        t.s.steps(2);
        EXPECT_NEAR(t.car.Input_Acceleration, c.to, 1e-5f);
        // More steps with the same input must not carry the value past its end.
        t.s.steps(3);
        EXPECT_NEAR(t.car.Input_Acceleration, c.to, 1e-5f) << "and stays within [-1, 1]";
    }
}

TEST(CarThrottle, SharedModeLeavesTheMoveForwardFlagAlone) {
    StandingCar ai(aiSpec()); // an AI car's throttle names are both empty
    // Two empty names are equal, which counts as a shared channel. In that mode braking drives the
    // throttle below 0 but doesn't write b_CarMoveForward.
    ai.car.Input_Accelerator = "";
    ai.car.Input_Break = "";
    ai.car.b_MaxAccelerationAfterCountdown = false;  // no full-throttle start
    ai.car.b_btn_Break = true;
    ai.s.steps(3);
    EXPECT_TRUE(ai.car.b_CarMoveForward);
    EXPECT_LT(ai.car.Input_Acceleration, 0);

    StandingCar human; // "Vertical" and "": separate channels
    human.car.b_btn_Break = true;
    human.s.steps(1);
    // With separate channels the same button clears the flag, and the accelerator sets it again.
    EXPECT_FALSE(human.car.b_CarMoveForward);
    human.car.b_btn_Break = false;
    human.car.b_btn_Acce = true;
    human.s.steps(1);
    EXPECT_TRUE(human.car.b_CarMoveForward);
}

TEST(CarThrottle, KeysAreReadForHumanCarsOnly) {
    for (const bool ai : {false, true}) {
        StandingCar t(ai ? aiSpec() : CarSpec{});
        // The key goes to the device in both cases; it is the car that must ignore it when an AI
        // drives.
        t.s.device.press(KeyCode::UpArrow);
        t.s.steps(1);
        EXPECT_EQ(t.car.b_CarAccelerate, !ai) << ai;
        EXPECT_EQ(t.car.DriveInputTest(), !ai) << ai;
    }
}

TEST(CarDriverInput, OneRecordAStepHoldsWhatTheDriverAskedAndTheStepReadsNothingElse) {
    for (const bool ai : {false, true}) {
        SCOPED_TRACE(ai ? "AI car" : "player's car");
        StandingCar t(ai ? aiSpec() : CarSpec{});
        // Otherwise an AI car could start at full throttle and hide what the inputs do.
        t.car.b_MaxAccelerationAfterCountdown = false;
        t.s.device.press(KeyCode::UpArrow);
        t.car.b_btn_Left = true;
        t.car.b_RespawnMobile = true;
        t.s.steps(1);
        const vexa_game::DriverInput& in = t.car.driverInput;
        EXPECT_EQ(in.forward, !ai) << "keys are a player's";
        EXPECT_EQ(in.upKey, !ai);
        EXPECT_TRUE(in.left) << "the virtual buttons are everyone's";
        EXPECT_FALSE(in.right);
        EXPECT_EQ(in.respawn, !ai);
        EXPECT_FLOAT_EQ(in.turnRate, 120) << "no AI driver: the car's own tuning";
        EXPECT_EQ(t.car.turnDirection, -1);

        // A source changed after the step is not seen until the next step samples it.
        t.s.device.release(KeyCode::UpArrow);
        t.car.b_btn_Break = true;
        // The key is up and the brake is down by now, yet the answer still comes from the last
        // sampled record.
        EXPECT_EQ(t.car.DriveInputTest(), !ai);
        t.s.steps(1);
        EXPECT_TRUE(t.car.driverInput.brake);
        // True for the AI car as well, because the brake here is a virtual button and not a key.
        EXPECT_TRUE(t.car.DriveInputTest());
    }
}

TEST(CarThrottle, DuringAnImpactTheUpKeyNoLongerFeedsTheDrive) {
    StandingCar t;
    t.car.Input_Accelerator = "Joystick1Axis6"; // keep the up arrow off the "Vertical" channel
    // The flag shuts out the up key alone: the virtual accelerator and the down key are shown
    // below to count still.
    t.car.b_AccelerationImpact = true;
    t.s.device.press(KeyCode::UpArrow);
    t.s.steps(1);
    EXPECT_FALSE(t.car.DriveInputTest());
    t.car.b_btn_Acce = true;
    t.s.steps(1);
    EXPECT_TRUE(t.car.DriveInputTest()) << "the virtual accelerator still counts";
    t.car.b_btn_Acce = false;
    t.s.device.release(KeyCode::UpArrow);
    t.s.device.press(KeyCode::DownArrow);
    t.s.steps(1);
    EXPECT_TRUE(t.car.DriveInputTest());
}

// ---- steering ----

TEST(CarSteering, ButtonsRampTheSteeringInAndOut) {
    StandingCar t;
    t.car.b_btn_Right = true;
    t.s.steps(8);
    // The steering grows by 6 per second, 0.12 a step, so eight steps give 0.96. A ninth would
    // reach 1.08 and is held at 1.
    EXPECT_NEAR(t.car.btn_Rotation, 8 * 6 * kDt, 1e-5f);
    EXPECT_NEAR(t.car.ReachMaxRotation, 8 * 1.5f * kDt, 1e-5f);
    EXPECT_EQ(t.car.turnDirection, 1);
    t.s.steps(1);
    EXPECT_FLOAT_EQ(t.car.btn_Rotation, 1);
    t.car.b_btn_Right = false;
    // Release takes 5 per second, 0.1 a step, so nine steps leave 0.1 and the tenth reaches 0.
    t.s.steps(9);
    EXPECT_GT(t.car.btn_Rotation, 0);
    EXPECT_EQ(t.car.turnDirection, 0);
    t.s.steps(1);
    EXPECT_NEAR(t.car.btn_Rotation, 0, 1e-5f);
}

TEST(CarSteering, MobileOffsetSpeedsUpTheBuildUp) {
    StandingCar t;
    t.car.offsetRotationForMobile = 1;
    t.car.b_btn_Left = true;
    t.s.steps(4);
    // The offset is added to the rate of 1.5, so four steps at 2.5 give 0.2 instead of 0.12.
    EXPECT_NEAR(t.car.ReachMaxRotation, 4 * 2.5f * kDt, 1e-5f);
    EXPECT_EQ(t.car.turnDirection, -1);
}

TEST(CarSteering, SwappingFromLeftToRightPassesThroughOneReleaseStep) {
    StandingCar t;
    t.s.device.press(KeyCode::LeftArrow);
    t.s.steps(5);
    EXPECT_EQ(t.car.turnDirection, -1);
    // Left is still down here, so this adds a second key and doesn't swap them yet.
    t.s.device.press(KeyCode::RightArrow);
    t.s.steps(3);
    EXPECT_EQ(t.car.turnDirection, -1) << "left keeps its turn while both are held";
    const float before = t.car.btn_Rotation;
    t.s.device.release(KeyCode::LeftArrow);
    t.s.steps(1);
    EXPECT_EQ(t.car.turnDirection, 0);
    // A left turn is negative, so easing back toward 0 adds 0.1. Right starts to count only in the
    // step after this one.
    EXPECT_NEAR(t.car.btn_Rotation, before + 5 * kDt, 1e-5f);
    t.s.steps(1);
    EXPECT_EQ(t.car.turnDirection, 1);
}

TEST(CarSteering, ASharedStickSteersBySign) {
    // The stick needs more than 0.3 to steer, and 0.4 is enough in both directions. Both names are
    // set to the same axis below, so the sign alone chooses the side.
    const std::pair<float, int> cases[] = {{-0.5f, -1}, {0.5f, 1},   {0.3f, 0},
                                           {-0.3f, 0},  {-0.4f, -1}, {0.4f, 1}};
    for (const auto& [value, turn] : cases) {
        StandingCar t;
        t.car.Input_Left = "Joystick1Axis1";
        t.car.Input_Right = "Joystick1Axis1";
        t.s.device.setAxis(1, 1, value);
        t.s.steps(1);
        EXPECT_EQ(t.car.turnDirection, turn) << value;
    }
}

TEST(CarSteering, AnAiCarFollowsItsButtonsOnly) {
    StandingCar t(aiSpec());
    t.s.device.press(KeyCode::RightArrow);
    t.s.steps(2);
    EXPECT_EQ(t.car.turnDirection, 0) << "keys are not read";
    t.car.b_btn_Left = true;
    t.s.steps(2);
    EXPECT_EQ(t.car.turnDirection, -1);
    // Left and right are swapped between two steps, the change that costs a human player a step
    // without a turn.
    t.car.b_btn_Left = false;
    t.car.b_btn_Right = true;
    t.s.steps(1);
    EXPECT_EQ(t.car.turnDirection, 1) << "no release step for an AI car";
}

// ---- virtual buttons ----

TEST(CarButtons, TouchButtonsSetAndClearTheirFlags) {
    struct Flags {
        bool acce, brake, left, right;
    };
    struct Case {
        const char* what;
        Flags before;
        void (CarController::*op)();
        Flags after;
    };
    // Starting with everything pressed shows exactly which flags a release clears and which it
    // leaves alone.
    const Flags all{true, true, true, true};
    // The pairs don't mirror each other: the accelerator releases the brake, but the brake keeps
    // the accelerator, and letting go of the brake clears both. Left and right release one
    // another, and letting go of one leaves the other.
    const Case cases[] = {
        {"accelerate",
         {false, true, false, false},
         &CarController::Btn_AccelerationActivate,
         {true, false, false, false}},
        {"accelerate up", all, &CarController::Btn_AccelerationDeactivate, {false, false, true, true}},
        {"brake keeps accelerator",
         {true, false, false, false},
         &CarController::Btn_BreakActivate,
         {true, true, false, false}},
        {"brake up clears both", all, &CarController::Btn_BreakDeactivate, {false, false, true, true}},
        {"left releases right",
         {false, false, false, true},
         &CarController::Btn_LeftActivate,
         {false, false, true, false}},
        {"left up", all, &CarController::Btn_LeftDeactivate, {true, true, false, true}},
        {"right releases left",
         {false, false, true, false},
         &CarController::Btn_RightActivate,
         {false, false, false, true}},
        {"right up", all, &CarController::Btn_RightDeactivate, {true, true, true, false}},
    };
    // One car serves all cases, because the four flags are written before each call and no step
    // runs in between.
    CarScene s;
    CarController& car = *s.addCar().car;
    for (const Case& c : cases) {
        car.b_btn_Acce = c.before.acce;
        car.b_btn_Break = c.before.brake;
        car.b_btn_Left = c.before.left;
        car.b_btn_Right = c.before.right;
        (car.*c.op)();
        EXPECT_EQ(car.b_btn_Acce, c.after.acce) << c.what;
        EXPECT_EQ(car.b_btn_Break, c.after.brake) << c.what;
        EXPECT_EQ(car.b_btn_Left, c.after.left) << c.what;
        EXPECT_EQ(car.b_btn_Right, c.after.right) << c.what;
    }
}

TEST(CarButtons, TouchRespawnIsRefusedDuringCountdownFinishAndRespawn) {
    struct Case {
        bool finished, countdown, respawning, pressed;
    };
    // Each of the three states is tried alone, so any one of them must be enough to refuse the
    // button.
    const Case cases[] = {{false, false, false, true},
                          {true, false, false, false},
                          {false, true, false, false},
                          {false, false, true, false}};
    CarScene s;
    CarController& car = *s.addCar().car;
    for (const Case& c : cases) {
        // Cleared each time, or the press accepted in the first case would carry over into the
        // next.
        car.b_RespawnMobile = false;
        car.raceIsFinished = c.finished;
        car.b_CountdownActivate = c.countdown;
        car.b_CarIsRespawning = c.respawning;
        car.Btn_Respawn();
        EXPECT_EQ(car.b_RespawnMobile, c.pressed);
    }
}

// ---- respawn request ----

TEST(CarRespawnRequest, AskedOnceUnlessHeldBack) {
    struct Case {
        const char* what;
        void (*setup)(CarController&, CarScene&);
        bool asked;      // "Respawn" written
        bool respawning; // a respawn runs afterwards
    };
    // Online the request is still logged, but no respawn starts on the car. In the case that is
    // already respawning, the flag stays true because the setup set it, not because of the
    // request.
    const Case cases[] = {
        {"racing", [](CarController&, CarScene&) {}, true, true},
        {"countdown", [](CarController& c, CarScene&) { c.b_CountdownActivate = true; }, false, false},
        {"finished", [](CarController& c, CarScene&) { c.raceIsFinished = true; }, false, false},
        {"respawning", [](CarController& c, CarScene&) { c.b_CarIsRespawning = true; }, false, true},
        {"ai car", [](CarController& c, CarScene&) { c.b_AutoAcceleration = true; }, false, false},
        {"online",
         [](CarController&, CarScene& s) {
             // The mode is written after the car was created, so the car has to look it up when
             // the request comes.
             s.prefs().setString(std::string(vexa_game::kWhich_GameMode), "OnlineMultiPlayer");
         },
         true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StandingCar t;
        c.setup(t.car, t.s);
        // Set directly, because Btn_Respawn would refuse some of these states and the step's own
        // check would never be reached.
        t.car.b_RespawnMobile = true;
        t.s.steps(1);
        EXPECT_EQ(linesEqual(t.s.e.log(), "Respawn"), c.asked ? 1 : 0);
        EXPECT_EQ(t.car.b_RespawnMobile, !c.asked) << "a refused request keeps the button";
        EXPECT_EQ(t.car.b_CarIsRespawning, c.respawning);
        // This line marks a respawn that really started, so the online case and the one already
        // respawning must not show it.
        EXPECT_EQ(linesEqual(t.s.e.log(), "Car Respawn"), c.asked && c.respawning ? 1 : 0);
    }
}

TEST(CarRespawnRequest, ARespawnKeyHeldThroughARespawnStartsAnotherWhenItEnds) {
    StandingCar t;
    t.s.device.press(KeyCode::H);
    t.s.steps(2);
    EXPECT_TRUE(t.car.b_CarIsRespawning);
    EXPECT_EQ(linesEqual(t.s.e.log(), "Respawn"), 1);
    // The limit of 1000 steps, 20 seconds of game time, keeps a respawn that never ends from
    // hanging the test.
    int frames = 0;
    while (t.car.b_CarIsRespawning && frames < 1000) {
        t.s.steps(1);
        ++frames;
    }
    ASSERT_LT(frames, 1000) << "the respawn ends";
    EXPECT_EQ(linesEqual(t.s.e.log(), "Respawn"), 1) << "refused while it ran";
    // The key was never released, and no new press is needed: holding it is a request again as
    // soon as the car is free.
    t.s.steps(2);
    EXPECT_EQ(linesEqual(t.s.e.log(), "Respawn"), 2);
    EXPECT_TRUE(t.car.b_CarIsRespawning);
}

TEST(CarRespawnRequest, ThePadRespawnButtonCountsForHumanPlayerNumbersOnly) {
    for (const int player : {2, 3}) {
        StandingCar t(playerSpec(player));
        // Both cars are given the same button on the first pad, so the player number is all that
        // differs between the two cases.
        t.car.Respawn = "Joystick1Button19";
        t.s.device.setButton(1, 19, true);
        t.s.steps(1);
        EXPECT_EQ(linesEqual(t.s.e.log(), "Respawn"), player <= 2 ? 1 : 0) << player;
    }
}

} // namespace
} // namespace car_test
