// The car's creation and start, its sounds, switching it off and on, pause
// of its sounds, and the landing routine; the grip table file.
#include <gtest/gtest.h>

#include <string>

#include "ai/car_ai.h"
#include "car/car_components.h"
#include "car/car_fixture.h"
#include "car/grip_datas.h"
#include "car/respawn_order.h"
#include "car/surface_manager.h"
#include "platform/assets/asset_store.h"
#include "platform/ui/text.h"
#include "race/game_manager.h"
#include "state/pref_keys.h"

namespace car_test {
namespace {

// Builds a small scene for each test, adds a car with CarScene::addCar, runs frames and reads the
// controller's fields and sounds back. Order matters: the stored mode and the race manager go in
// before addCar, because creation already reads them, while services, AI components and sound
// settings need to be in place before the first step, when the car starts. Routines are followed
// through b_allowRandomCarValue, the sound volume and isRoutineRunning, with their lengths counted
// in frames. No scene is shared between tests or between table rows.
constexpr int kSecond = 50; // frames per second at the fixed frame time

// Call this before addCar: b_IsMine is checked straight after creation, with no step in between,
// so a mode stored later would come too late.
void setMode(CarScene& s, const char* mode) {
    s.prefs().setString(std::string(vexa_game::kWhich_GameMode), mode);
}

// A race manager that stays out of the way: created, never started.
vexa_game::Game_Manager& addQuietManager(CarScene& s, bool useCountdown) {
    // Built under construction so that the component is already disabled and its countdown flag
    // set when finishConstruction completes the object.
    GameObject& o = s.e.createObjectUnderConstruction("Game_Manager", s.e.activeScene());
    auto& gm = o.addComponent<vexa_game::Game_Manager>();
    gm.setEnabled(false);
    gm.b_UseCountdown = useCountdown;
    s.e.finishConstruction(o);
    return gm;
}

TEST(CarCreation, RecordsRestHeightsAndCopiesTheCountdownFlag) {
    struct Case {
        const char* what;
        int manager; // -1 none, 0 without countdown, 1 with
        const char* mode;
        bool countdown, isMine;
    };
    const Case cases[] = {
        {"no race manager", -1, "Arcade", false, true},
        {"race without countdown", 0, "Arcade", false, true},
        {"race with countdown", 1, "Championship", true, true},
        {"online", 1, "OnlineMultiPlayer", true, false},
        {"no mode stored", -1, "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CarScene s;
        setMode(s, c.mode);
        // A null gm stands for the rows without a manager, so the gameManager check below covers
        // both outcomes; 0 and 1 turn into the useCountdown flag.
        vexa_game::Game_Manager* gm = c.manager >= 0 ? &addQuietManager(s, c.manager == 1) : nullptr;
        CarController& car = *s.addCar().car; // creation runs at once
        // The fixture puts each Wheel_X object at local y -0.02 under its wheel group, hence four
        // equal rest heights.
        EXPECT_EQ(car.Wheel_X_RefLocalPosition, std::vector<float>(4, -0.02f));
        EXPECT_EQ(car.gameManager, gm);
        EXPECT_EQ(car.b_CountdownActivate, c.countdown);
        EXPECT_EQ(car.b_IsMine, c.isMine);
    }
}

TEST(CarCreation, ARaceWithoutCountdownDrivesFromTheFirstStep) {
    CarScene s;
    s.addGround();
    addQuietManager(s, false);
    CarParts p = s.addCar();
    p.car->b_btn_Acce = true;
    s.steps(kSecond / 2);
    EXPECT_GT(p.root->transform().position().z, 0.1f);
}

TEST(CarStart, FindsTheSceneServices) {
    CarScene s;
    GameObject& clock = s.e.createObject("Timer");
    clock.tag = "Timer_Text";
    auto& label = clock.addComponent<Text>();
    auto grip = std::make_shared<vexa_game::grip_Datas>();
    s.e.createObject("Surface_Manager").addComponent<vexa_game::SurfaceManager>().grip = grip;
    auto& queue = s.e.createObject("RespawnOrderList").addComponent<vexa_game::respawnOrder>();
    CarParts p = s.addCar();
    s.steps(1);
    EXPECT_EQ(p.car->Text_Timer, &label);
    EXPECT_EQ(p.car->rb, p.rb);
    EXPECT_EQ(p.car->gripSurface, grip);
    EXPECT_EQ(p.car->respawnManager, &queue);
    EXPECT_EQ(p.car->carAI, nullptr);
    EXPECT_FALSE(p.car->b_AutoAcceleration);
}

TEST(CarStart, MissingServicesLeaveTheFieldsEmpty) {
    CarScene s;
    CarParts p = s.addCar();
    s.steps(1);
    EXPECT_EQ(p.car->Text_Timer, nullptr);
    EXPECT_EQ(p.car->gripSurface, nullptr);
    EXPECT_EQ(p.car->respawnManager, nullptr);
    EXPECT_EQ(p.car->gameManager, nullptr);
}

TEST(CarStart, TheSlidingSystemKeepsACopyOfTheTurnRates) {
    CarScene s;
    GameObject& o = s.e.createObjectUnderConstruction("Slider", s.e.activeScene());
    auto& car = o.addComponent<CarController>();
    car.b_UseSlidingSystem = true;
    // Three different values, so a swapped or dropped axis would show in the copy.
    car.eulerAngleVelocity = {1, 2, 3};
    s.e.finishConstruction(o);
    s.steps(3); // only the nitro check runs: no body, no wheels needed
    EXPECT_EQ(car.refEulerAngleVelocity, Vector3(1, 2, 3));
}

// ---- sounds ----

TEST(CarSounds, SpatialBlendsByDriverAndMode) {
    struct Case {
        const char* what;
        bool ai;
        const char* mode;
        bool menuCamera;
        float engine, skid, impact;
        // The fixture builds the engine sound muted, so false here means the start unmuted it;
        // with the menu camera present it stays as built.
        bool engineMuted;
    };
    const Case cases[] = {
        {"human", false, "Arcade", false, 0.25f, 0, 0.25f, false},
        {"ai", true, "Arcade", false, 1, 1, 1, false},
        {"online keeps the template", true, "OnlineMultiPlayer", false, 0.5f, 0.5f, 0.5f, false},
        {"menu car stays muted", false, "Arcade", true, 0.25f, 0, 0.25f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CarScene s;
        setMode(s, c.mode);
        if (c.menuCamera) s.e.createObject("MenuCamera").tag = "CameraMainMenu";
        CarParts p = s.addCar();
        // 0.5 is none of the values the start assigns, so a source still at 0.5 was left alone. It
        // is set after creation and before the first step, as is the AI component below.
        for (AudioSource* a : {p.engineSound, p.skidSound, p.impactSound}) a->spatialBlend = 0.5f;
        if (c.ai) p.root->addComponent<vexa_game::CarAI>();
        s.steps(1);
        EXPECT_EQ(p.car->b_AutoAcceleration, c.ai);
        EXPECT_EQ(p.car->carAI != nullptr, c.ai);
        EXPECT_FLOAT_EQ(p.engineSound->spatialBlend, c.engine);
        EXPECT_FLOAT_EQ(p.skidSound->spatialBlend, c.skid);
        EXPECT_FLOAT_EQ(p.impactSound->spatialBlend, c.impact);
        EXPECT_EQ(p.engineSound->mute, c.engineMuted);
    }
}

TEST(CarSounds, ADisabledAiComponentMakesAHumanCar) {
    CarScene s;
    CarParts p = s.addCar();
    p.root->addComponent<vexa_game::CarAI>().setEnabled(false);
    s.steps(1);
    // The component is still recorded; its enabled state decides between the AI and the human
    // set-up.
    EXPECT_NE(p.car->carAI, nullptr);
    EXPECT_FALSE(p.car->b_AutoAcceleration);
    EXPECT_FLOAT_EQ(p.skidSound->spatialBlend, 0);
}

TEST(CarSounds, TheEngineFadesInOverFiveUnpausedSeconds) {
    CarScene s;
    CarParts p = s.addCar();
    // There is no ground here, and without gravity the car doesn't fall during the six seconds of
    // the test.
    s.physics.gravity = {};
    s.steps(1);
    EXPECT_TRUE(p.engineSound->isPlaying());
    s.steps(kSecond * 5 / 2 - 1);
    EXPECT_NEAR(p.engineSound->volume, 0.5f, 0.01f);
    p.car->Pause();
    s.steps(kSecond);
    EXPECT_NEAR(p.engineSound->volume, 0.5f, 0.01f) << "no fade while paused";
    // Pause is a toggle: this second call resumes the fade.
    p.car->Pause();
    // Unpaused frames so far are 1 + 124 = 125, half of the 250 in five seconds. Another 123 make
    // 248, just short of full volume, and the next 2 reach it.
    s.steps(kSecond * 5 / 2 - 2);
    EXPECT_LT(p.engineSound->volume, 1);
    EXPECT_TRUE(p.car->isRoutineRunning("Vexa_I_audioFadeIn"));
    s.steps(2);
    EXPECT_FLOAT_EQ(p.engineSound->volume, 1);
    s.steps(2);
    EXPECT_FALSE(p.car->isRoutineRunning("Vexa_I_audioFadeIn"));
}

TEST(CarSounds, PausePausesAllThreeSounds) {
    CarScene s;
    CarParts p = s.addCar();
    s.steps(1);
    // Both are started by hand so that the pause has something to stop; the impact sound, for one,
    // doesn't play on awake.
    p.skidSound->play();
    p.impactSound->play();
    p.car->Pause();
    for (AudioSource* a : {p.engineSound, p.skidSound, p.impactSound}) EXPECT_FALSE(a->isPlaying());
    p.car->Pause();
    for (AudioSource* a : {p.engineSound, p.skidSound, p.impactSound}) EXPECT_TRUE(a->isPlaying());
}

// ---- switching off and on ----

TEST(CarActivation, DeactivateHidesTheCarAndActivateBringsItBack) {
    CarScene s;
    s.addGround();
    CarParts p = s.addCar();
    s.steps(2);
    CarController& car = *p.car;
    auto parts = [&] {
        std::vector<GameObject*> v = p.rayOrigins;
        v.insert(v.end(),
                 {car.Capsule_Rear, car.Capsule_Front, car.BodyCollider, car.Grp_BodyPlusBlobShadow});
        return v;
    }();
    car.DeactivateCar();
    EXPECT_TRUE(p.rb->isKinematic());
    for (GameObject* o : parts) EXPECT_FALSE(o->activeSelf()) << o->name;
    // The roof trigger is switched off as a component, so its object's activeSelf would tell
    // nothing.
    EXPECT_FALSE(p.roof->enabled());
    s.steps(5);
    car.ActivateCar();
    EXPECT_FALSE(p.rb->isKinematic()) << "at once";
    for (GameObject* o : parts) EXPECT_TRUE(o->activeSelf()) << o->name;
    EXPECT_TRUE(p.roof->enabled());
    EXPECT_TRUE(car.isRoutineRunning("I_ActivateCar"));
    s.steps(2);
    EXPECT_FALSE(car.isRoutineRunning("I_ActivateCar"));
}

// ---- landing ----

TEST(CarLanding, ALandingBlocksNewAiValuesForOneUnpausedSecond) {
    CarScene s;
    s.addGround();
    CarSpec spec;
    spec.position = {0, 0.35f, 0};
    CarParts p = s.addCar(spec);
    CarController& car = *p.car;
    int landed = -1, released = -1;
    for (int i = 0; i < 3 * kSecond && released < 0; ++i) {
        // Counted from the landing, the pause runs from frame 12 to 22 and the second drop comes
        // at 25. A drop that restarted the second would push the release well past the expected 60
        // frames.
        if (landed >= 0 && i == landed + kSecond / 2) { // a second landing half a second later
            p.rb->setPosition({0, 0.35f, 0});
            p.rb->setVelocity({});
        }
        if (landed >= 0 && i == landed + kSecond / 4) car.Pause();
        if (landed >= 0 && i == landed + kSecond / 4 + 10) car.Pause();
        s.steps(1);
        // The cleared flag is the visible sign that the landing routine runs; its return marks the
        // end.
        if (landed < 0 && !car.b_allowRandomCarValue) landed = i;
        if (landed >= 0 && car.b_allowRandomCarValue) released = i;
    }
    ASSERT_GE(landed, 0) << "the landing starts the routine";
    ASSERT_GE(released, 0);
    EXPECT_NEAR(released - landed, kSecond + 10, 1) << "one second plus the 10 paused frames";
}

} // namespace
} // namespace car_test
