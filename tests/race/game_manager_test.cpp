// The race bootstrap: creation, roster building, cameras, test mode and race start.
#include <gtest/gtest.h>

#include "championship/championship_inventory.h"
#include "championship/championship_m.h"
#include "input/default_bindings.h"
#include "platform/ui/rect_transform.h"
#include "race/autopilot.h"
#include "race/race_fixture.h"

namespace race_test {
namespace {

// Start positions lie 2 apart along x, counted from slot 0: slot 0 is at x = 2 and slot 3 at x =
// 8.
Vector3 expectedStart(int slot) { return {2.f * static_cast<float>(slot + 1), 1.15f, 0}; }

// Reads the camera on the follower's own object, so a viewport set on another camera does not
// pass.
void expectViewport(const Cam_Follow& cam, ViewportRect want) {
    const ViewportRect r = cam.getComponent<Camera>()->rect;
    EXPECT_FLOAT_EQ(r.x, want.x);
    EXPECT_FLOAT_EQ(r.y, want.y);
    EXPECT_FLOAT_EQ(r.width, want.width);
    EXPECT_FLOAT_EQ(r.height, want.height);
}

TEST(GameManagerCreation, MarksTheTrackAndWritesTheBuiltInBindingsOnAnEmptyStore) {
    RaceScene s;
    s.inventorySlots({{"Car0"}});
    s.startPositions(4);
    s.build();
    // No frame has run yet: the mark and the bindings have to be in the store once build returns.
    EXPECT_EQ(s.prefs().getInt("WeAreOnTrack"), 1);
    for (const BindingSlot& b : bindingWriteOrder()) {
        const std::string key = bindingKey(b.player, b.device, b.slot);
        ASSERT_TRUE(s.prefs().hasKey(key)) << key;
        // The table counts devices and players from 0, with the pad second, while binding slots
        // number players from 1.
        const size_t d = b.device == kDevice_Pad ? 1 : 0;
        EXPECT_EQ(s.prefs().getString(key), kBuiltInBindings[static_cast<size_t>(b.player - 1)][d][static_cast<size_t>(b.slot)])
            << key;
    }
    // An exact count, so a preference written by the set-up above or by another part of the
    // start-up would also fail here.
    EXPECT_EQ(s.prefs().entries().size(), 36u + 1u) << "the bindings and WeAreOnTrack, nothing else";
}

TEST(GameManagerCreation, KeepsBindingsThatArePresentEvenWithADefaultsAsset) {
    RaceScene s;
    // A single stored binding is enough to keep the whole set from being written, which is why the
    // pad key below must stay absent.
    s.prefs().setString("PP_1_Desktop_Left", "A");
    s.inventorySlots({{"Car0"}});
    auto asset = std::make_shared<DefaultInputsValues>();
    asset->ListOfInputs.resize(2);
    s.build([&](Game_Manager& m) { m.defaultInputsValues = asset; });
    EXPECT_EQ(s.prefs().getString("PP_1_Desktop_Left"), "A");
    EXPECT_FALSE(s.prefs().hasKey("PP_1_Pad_Left"));
}

TEST(GameManagerCreation, ASecondManagerDestroysItsOwnObject) {
    RaceScene s;
    s.inventorySlots({{"Car0"}});
    s.build();
    // Left under construction so that the inventory is in place before finishConstruction brings
    // the component up.
    GameObject& second = s.e.createObjectUnderConstruction("Game_Manager (2)", s.e.activeScene());
    auto& duplicate = second.addComponent<Game_Manager>();
    duplicate.inventoryItemCar = s.inventory;
    s.e.finishConstruction(second);
    // The first manager keeps the instance from the moment the second comes up, not only once the
    // second is gone.
    EXPECT_EQ(Game_Manager::instance, s.manager);
    // The duplicate's object is looked for only after a frame has passed, since its removal need
    // not be complete before then.
    s.frames(1);
    EXPECT_EQ(s.e.find("Game_Manager (2)"), nullptr);
    EXPECT_EQ(Game_Manager::instance, s.manager);
}

struct ArcadeCase {
    // Becomes the suffix of the test's name, where gtest accepts only letters, digits and
    // underscores.
    const char* name;
    int players;
    // Makes no difference for one player, whose camera fills the screen either way.
    bool vertical;
};

class GameManagerArcade : public ::testing::TestWithParam<ArcadeCase> {};

TEST_P(GameManagerArcade, BuildsTheRosterAndTheCameras) {
    const ArcadeCase& c = GetParam();
    RaceScene s;
    s.settings(kGameMode_Arcade, c.players);
    s.inventorySlots({{"Car0"}, {"Car1"}, {"Car2"}, {"Car3"}});
    s.startPositions(4);
    // The split has to be chosen in the callback, before the frame in which the cameras are
    // checked.
    s.build([&](Game_Manager& m) { m.splitScreenVertical = c.vertical; });
    s.frames(1);

    const auto cars = s.roster();
    ASSERT_EQ(cars.size(), 4u);
    // The index is the roster slot. Player numbers run one ahead of it, and the inventory slot and
    // start position share it.
    for (int k = 0; k < 4; ++k) {
        ASSERT_NE(cars[static_cast<size_t>(k)], nullptr) << "slot " << k;
        const CarController& car = *cars[static_cast<size_t>(k)];
        EXPECT_EQ(car.playerNumber, k + 1);
        EXPECT_EQ(car.gameObject().name, "Car" + std::to_string(k)) << "no clone suffix";
        // Slot 0 is human in each case and slot 1 only with two players; slots 2 and 3 go to the
        // AI.
        const bool human = k == 0 || (k == 1 && c.players == 2);
        EXPECT_EQ(aiOn(car), !human) << "slot " << k;
        // Position and heading are compared with a tolerance, as placing a car may leave rounding
        // errors in them.
        const StartPose& placed = *car.getComponent<StartPose>();
        EXPECT_NEAR(placed.position.x, expectedStart(k).x, 1e-5f);
        EXPECT_NEAR(placed.position.y, expectedStart(k).y, 1e-5f);
        EXPECT_NEAR(placed.euler.y, 90, 1e-3f);
        EXPECT_TRUE(car.b_CountdownActivate) << "held for the countdown";
    }
    EXPECT_TRUE(s.manager->b_initDone);
    EXPECT_TRUE(s.countdown->b_ActivateCountdown);

    const bool two = c.players == 2;
    // The second player's displays follow the number of players, not the way the screen is split.
    EXPECT_EQ(s.p2Position->activeSelf(), two);
    EXPECT_EQ(s.p2PositionPart2->activeSelf(), two);
    EXPECT_EQ(s.p2Lap->gameObject().activeSelf(), two);
    EXPECT_EQ(s.camP1->target, cars[0]->camTarget);
    EXPECT_EQ(s.camP2->gameObject().activeSelf(), two);
    // One player hides the separator, side by side shows it, one above the other leaves it as
    // the scene has it (shown here).
    EXPECT_EQ(s.line1->activeSelf(), two);
    EXPECT_EQ(s.line2->activeSelf(), two);
    if (!two) {
        expectViewport(*s.camP1, {0, 0, 1, 1});
        // The unused camera is switched off and also has no car to follow.
        EXPECT_EQ(s.camP2->target, nullptr);
    } else if (c.vertical) {
        expectViewport(*s.camP1, {0, 0, 0.5f, 1});
        expectViewport(*s.camP2, {0.5f, 0, 0.5f, 1});  // the scene's own half
        EXPECT_EQ(s.camP2->target, cars[1]->camTarget);
    } else {
        // Both rectangles keep the full height and are only shifted by half a screen. Player 1's
        // runs from 0.5 to 1.5, so the upper half is visible; player 2's runs from -0.5 to 0.5,
        // which leaves the lower half.
        expectViewport(*s.camP1, {0, 0.5f, 1, 1});
        expectViewport(*s.camP2, {0, -0.5f, 1, 1});
        EXPECT_EQ(s.camP2->target, cars[1]->camTarget);
    }
}

INSTANTIATE_TEST_SUITE_P(Players, GameManagerArcade,
                         ::testing::Values(ArcadeCase{"OnePlayer", 1, true}, ArcadeCase{"TwoSideBySide", 2, true},
                                           ArcadeCase{"TwoAboveEachOther", 2, false}),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST(GameManagerCameras, OneAboveTheOtherMovesPlayerTwosDisplaysToTheLowerRight) {
    RaceScene s;
    s.settings(kGameMode_Arcade, 2);
    s.inventorySlots({{"Car0"}, {"Car1"}, {"Car2"}, {"Car3"}});
    s.startPositions(4);
    // As the race scene lays them out: a box with the number in it, the laps under it, all in
    // the upper right corner.
    struct Placed {
        GameObject* o;
        // The last value is the expected position after the move: x is unchanged and y has its
        // sign turned, as -118 becomes 118.
        Vector2 size, position, lowered;
    };
    std::vector<Placed> hud;
    s.build([&](Game_Manager& m) {
        m.splitScreenVertical = false;
        hud = {{s.p2PositionPart2, {190, 96}, {-20, -14}, {-20, 14}},
               {s.p2Position, {160, 64}, {-34, -40}, {-34, 40}},
               {&s.p2Lap->gameObject(), {190, 44}, {-20, -118}, {-20, 118}}};
        // The rectangles are added and laid out inside the callback, so that the manager finds
        // them when it sets up the split.
        for (const Placed& p : hud) {
            auto& rt = p.o->addComponent<RectTransform>();
            rt.anchorMin = rt.anchorMax = rt.pivot = {1, 1};
            rt.sizeDelta = p.size;
            rt.anchoredPosition = p.position;
        }
    });
    s.frames(1);
    // Anchor and pivot must move together. The lap display is 44 high: with its pivot at the
    // bottom it spans 118 to 162 above the lower edge, the mirror image of its old place under the
    // upper edge. With the pivot left at the top it would span 74 to 118 instead.
    for (const Placed& p : hud) {
        const auto& rt = *p.o->getComponent<RectTransform>();
        EXPECT_EQ(rt.anchorMin, Vector2(1, 0)) << p.o->name;
        EXPECT_EQ(rt.anchorMax, Vector2(1, 0)) << p.o->name;
        EXPECT_EQ(rt.pivot, Vector2(1, 0)) << p.o->name << ": the corner stays on screen";
        EXPECT_EQ(rt.anchoredPosition, p.lowered) << p.o->name;
    }
}

TEST(GameManagerRoster, TimeTrialRacesOneCarAtTheFourthStartPosition) {
    RaceScene s;
    s.settings(kGameMode_TimeTrial, 1);
    // Selections count from 0, so 1 picks "Car0b", the second car of inventory slot 0.
    s.prefs().setInt("Player_0_CarLastSelection", 1);
    s.inventorySlots({{"Car0", "Car0b"}, {"Car1"}});
    s.startPositions(4);
    s.build();
    s.frames(1);

    const auto cars = s.roster();
    // The roster keeps its four slots even though one car races, so code that walks it has to
    // expect null entries.
    ASSERT_EQ(cars.size(), 4u);
    ASSERT_NE(cars[0], nullptr);
    EXPECT_EQ(cars[1], nullptr);
    EXPECT_EQ(cars[2], nullptr);
    EXPECT_EQ(cars[3], nullptr);
    EXPECT_EQ(cars[0]->gameObject().name, "Car0b");
    EXPECT_EQ(cars[0]->playerNumber, 1);
    EXPECT_FALSE(aiOn(*cars[0]));
    // The lone car sits in roster slot 0 but starts from position index 3, at x = 8.
    EXPECT_NEAR(cars[0]->getComponent<StartPose>()->position.x, expectedStart(3).x, 1e-5f);
    // Counts the cars in the scene itself, which would reveal one that was built but left out of
    // the roster.
    EXPECT_EQ(s.e.findGameObjectsWithTag("Car").size(), 1u);
    // With nobody to be placed against, player 1's position displays are hidden as well.
    for (GameObject* o : {s.p1Position, s.p1PositionPart2, s.p2Position, s.p2PositionPart2}) EXPECT_FALSE(o->activeSelf());
}

TEST(GameManagerRoster, DecidesWhoDrivesTheHumanSlots) {
    struct Case {
        const char* what;
        std::string_view mode;
        int players;
        // Hands the human slots to the AI too, whatever the number of players.
        bool ai;
        bool autopilot;
        // The lengths also say how many slots are checked: time trial lists one, because its other
        // slots hold no car.
        std::vector<bool> wantAi, wantPilot;  // per roster slot
    };
    const Case cases[] = {
        {"players at the keys", kGameMode_Arcade, 2, false, false, {false, false, true}, {false, false, false}},
        {"the autopilot for two", kGameMode_Arcade, 2, false, true, {false, false, true}, {true, true, false}},
        {"the autopilot for one", kGameMode_Arcade, 1, false, true, {false, true, true}, {true, false, false}},
        {"no players: every slot AI", kGameMode_Arcade, 1, true, true, {true, true, true}, {false, false, false}},
        {"time trial autopilot", kGameMode_TimeTrial, 1, false, true, {false}, {true}},
        {"time trial without players", kGameMode_TimeTrial, 1, true, false, {true}, {false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RaceScene s;
        s.settings(c.mode, c.players);
        s.inventorySlots({{"Car0"}, {"Car1"}, {"Car2"}});
        s.startPositions(4);
        s.build([&](Game_Manager& m) {
            m.howManyCarsInRace = 3;
            m.humanSlotDrivers.ai = c.ai;
            // The key device doubles as the switch: while it is unset, no car gets an autopilot.
            if (c.autopilot) m.humanSlotDrivers.autopilotKeys = &s.device;
        });
        s.frames(1);
        for (size_t k = 0; k < c.wantAi.size(); ++k) {
            const CarController* car = s.roster()[k];
            ASSERT_NE(car, nullptr) << "slot " << k;
            EXPECT_EQ(aiOn(*car), c.wantAi[k]) << "slot " << k;
            EXPECT_EQ(car->isAI(), c.wantAi[k]) << "slot " << k << ": the car knows its driver from its start";
            // An autopilot drives in a human slot, so a piloted car still counts as not AI.
            const Autopilot* pilot = car->getComponent<Autopilot>();
            EXPECT_EQ(pilot != nullptr, static_cast<bool>(c.wantPilot[k])) << "slot " << k;
            if (pilot) {
                // The pilot has to press keys on the very device it was given.
                EXPECT_EQ(pilot->keys, &s.device);
            }
        }
    }
}

TEST(GameManagerRoster, ChampionshipTakesTheTracksDifficultyBeforeAnyCar) {
    RaceScene s;
    s.settings(kGameMode_Championship, 1);
    // A value different from the expected one, so that the check below proves it was overwritten.
    s.prefs().setInt("DifficultyChoise", 0);
    auto champs = std::make_shared<championshipInventory>();
    champs->listOfChampionship.resize(2);
    // Championship 1 and track 1 are both counted from 0, so the middle entry, 2, is the one that
    // applies.
    champs->listOfChampionship[1].AI_Difficulty = {0, 2, 1};
    // Built in two steps so that the lists and both selections are set before the component comes
    // up.
    GameObject& cm = s.e.createObjectUnderConstruction("championshipManager", s.e.activeScene());
    auto& champ = cm.addComponent<championshipM>();
    champ.champInventory = champs;
    champ.currentSelectedChampionship = 1;
    champ.currentTrackInTheList = 1;
    s.e.finishConstruction(cm);
    s.inventorySlots({{"Car0"}});
    s.startPositions(4);
    s.build();
    s.frames(1);
    EXPECT_EQ(s.prefs().getInt("DifficultyChoise"), 2);
    // One inventory slot still fills four roster slots, as the empty ones fall back to its car.
    EXPECT_EQ(s.roster().size(), 4u);
    for (CarController* car : s.roster()) ASSERT_NE(car, nullptr);
}

TEST(GameManagerRoster, RemovesLeftoverCarsAndFallsBackToSlotZerosFirstCar) {
    RaceScene s;
    s.settings(kGameMode_Arcade, 1);
    s.prefs().setInt("Player_1_CarLastSelection", 1);
    s.inventorySlots({{"Car0", "Car0b"}, {"Car1", "Car1b"}});
    s.startPositions(4);
    // Carries player number 1, the number of the car about to be built for slot 0, so a leftover
    // that survived would compete for that slot.
    CarController& leftover = s.placedCar("Leftover", 1, false);
    s.build();
    s.frames(1);

    const auto cars = s.roster();
    ASSERT_EQ(cars.size(), 4u);
    // Slot 0 has no stored selection and takes its first car. Slot 1 has selection 1 and takes
    // "Car1b". Slots 2 and 3 have no inventory of their own and take slot 0's first car.
    const char* names[] = {"Car0", "Car1b", "Car0", "Car0"};
    for (size_t k = 0; k < 4; ++k) {
        ASSERT_NE(cars[k], nullptr);
        EXPECT_NE(cars[k], &leftover);
        EXPECT_EQ(cars[k]->gameObject().name, names[k]) << "slot " << k;
    }
    EXPECT_EQ(s.e.find("Leftover"), nullptr);
    EXPECT_EQ(s.e.findGameObjectsWithTag("Car").size(), 4u);
}

TEST(GameManagerRoster, AStaleSelectionRacesTheSlotsFirstCarAndSaysSo) {
    RaceScene s;
    s.settings(kGameMode_Arcade, 1);
    // The slot has two cars, so valid selections are 0 and 1.
    s.prefs().setInt("Player_0_CarLastSelection", 5);
    s.inventorySlots({{"Car0", "Car0b"}});
    s.startPositions(2);
    s.build([](Game_Manager& m) { m.howManyCarsInRace = 2; });
    s.frames(1);
    ASSERT_NE(s.roster()[0], nullptr);
    EXPECT_EQ(s.roster()[0]->gameObject().name, "Car0");
    // The message names the key, the stored value and the number of cars, and is matched word for
    // word.
    EXPECT_TRUE(s.e.log().contains("Player_0_CarLastSelection = 5 is not a car of roster slot 0 (2 cars); using its first car"));
}

TEST(GameManagerRoster, WithoutCountdownCarsDriveFromTheStart) {
    RaceScene s;
    s.settings(kGameMode_Arcade, 1);
    s.inventorySlots({{"Car0"}});
    // The switch belongs to the inventory; the manager's b_UseCountdown is expected to follow it.
    s.inventory->b_Countdown = false;
    s.startPositions(4);
    s.build();
    s.frames(1);
    EXPECT_FALSE(s.manager->b_UseCountdown);
    EXPECT_FALSE(s.countdown->b_ActivateCountdown);
    for (CarController* car : s.roster()) {
        ASSERT_NE(car, nullptr);
        EXPECT_FALSE(car->b_CountdownActivate);
    }
    // 5.6 s, longer than a countdown of four texts takes to clear.
    s.frames(20);
    EXPECT_EQ(s.countdownText->text, "") << "no countdown runs";
}

TEST(GameManagerRoster, UnknownOrOnlineModeBuildsNoCars) {
    // One mode the manager treats apart and two it does not know; none of them may build a car.
    for (const char* mode : {"OnlineMultiPlayer", "Drift", ""}) {
        RaceScene s;
        s.settings(mode, 1);
        s.inventorySlots({{"Car0"}});
        s.startPositions(4);
        s.build();
        s.frames(1);
        EXPECT_TRUE(s.e.findGameObjectsWithTag("Car").empty()) << mode;
        // The lap display is set up even though no car races.
        EXPECT_EQ(s.p1Lap->text, "Lap 1/3") << mode;
        // Online mode leaves the list empty, while an unknown mode still fills it with entries
        // that have no car behind them. An empty list therefore cannot be used to tell whether
        // cars exist.
        EXPECT_EQ(s.manager->list_Cars.empty(), std::string(mode) == "OnlineMultiPlayer") << mode;
    }
}

TEST(GameManagerTestMode, RacesThePlacedCarsAndShowsItsPanel) {
    RaceScene s;
    s.settings(kGameMode_Arcade, 1);
    s.inventorySlots({{"Car0"}});
    s.startPositions(4);
    // Has to exist before the panel is looked up by its name below.
    GameObject& panel = s.assets.createPrefab("TestPanel");
    (void)panel;
    s.globals->inventoryItem[0].b_TestMode = true;
    s.globals->inventoryItem[0].Canvas_TestMode = s.assets.prefab("TestPanel");
    CarController& a = s.placedCar("Placed1", 1, false);
    CarController& b = s.placedCar("Placed2", 3, true);
    s.build();
    // The panel is there before the first frame, under the manager's name for it and not the
    // prefab's.
    EXPECT_NE(s.e.find("Canvas_TestMode"), nullptr);
    s.frames(1);
    const auto cars = s.roster();
    ASSERT_EQ(cars.size(), 4u);
    // Placed cars go to the slot of their player number less one: 1 to slot 0 and 3 to slot 2,
    // with the slot between left null.
    EXPECT_EQ(cars[0], &a);
    EXPECT_EQ(cars[1], nullptr);
    EXPECT_EQ(cars[2], &b);
    EXPECT_EQ(s.e.findGameObjectsWithTag("Car").size(), 2u) << "no roster is built";
    EXPECT_TRUE(s.countdown->b_ActivateCountdown);
    EXPECT_EQ(s.camP1->target, a.camTarget);
}

TEST(GameManagerTestMode, ATuningZoneRacesItsCarAtOnceWithoutInputSetUp) {
    RaceScene s;
    s.inventorySlots({{"Car0"}});
    CarController& car = s.placedCar("Tuned", 1, false);
    // Switched on first, so that finding it off later shows the manager cleared it.
    car.b_InitInputWhenGameStart = true;
    // No mode, player count or start positions are given: a tuning zone has to manage with the
    // placed car alone.
    s.build([](Game_Manager& m) { m.b_TuningZone = true; });
    s.frames(1);
    ASSERT_EQ(s.roster()[0], &car);
    EXPECT_FALSE(car.b_InitInputWhenGameStart);
    EXPECT_FALSE(car.b_CountdownActivate);
}

TEST(GameManagerRace, RaceStartReleasesTheCarsAndStartsTheClock) {
    RaceScene s;
    s.settings(kGameMode_Arcade, 1);
    s.inventorySlots({{"Car0"}});
    s.startPositions(4);
    s.build();
    s.frames(1);
    // Called after one frame, long before the countdown would get there, so the release can come
    // only from this call.
    s.manager->RaceStart();
    for (CarController* car : s.roster()) EXPECT_FALSE(car->b_CountdownActivate);
    EXPECT_TRUE(s.lapCounter->startTimer);
    // Pause is a toggle too; the second call lifts it.
    s.manager->Pause();
    EXPECT_TRUE(s.manager->b_Pause);
    s.manager->Pause();
    EXPECT_FALSE(s.manager->b_Pause);
}

} // namespace
} // namespace race_test
