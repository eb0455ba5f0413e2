// Lap counter: standings, the race clock, the finish line and player 1's nitro.
#include <gtest/gtest.h>

#include "race/lap_counter_rig.h"

namespace vexa_game::test {
namespace {

// Drives the lap counter through a rig: progress puts a car on a lap and a distance, cross takes
// it over the line, and runFrames lets the counter react in frames of 0.02 s. Slots count from 0,
// with player 1 in slot 0. Ranking and finishing need completeRoster first, and the clock moves
// only once startTimer is set. Results are read back from the counter's fields, the HUD texts, the
// stored preferences and the car controllers. A time that must match exactly is set with no frame
// between it and the crossing.
TEST(LapCounterPositions, BeforeTheClockStartsPlayersSeeTheBackOfTheGrid) {
    for (int humans : {1, 2}) {
        LapCounterRig rig(4, humans);
        rig.completeRoster();
        rig.progress(0, 1, 40);  // player 1 leads on the road, but the race has not started
        rig.progress(1, 1, 30);
        // Twenty frames are 0.4 s, longer than the 0.2 s text refresh, so a ranking by road order
        // would have shown by now: player 1 would read 1/4 instead of 4/4.
        rig.e.runFrames(20);
        EXPECT_EQ(rig.lc->Txt_P1->text, "4/4") << humans << " human(s)";
        EXPECT_EQ(rig.lc->Txt_P2->text, "3/4") << humans << " human(s)";
        EXPECT_EQ(rig.lc->carPosition[0], 0) << "no position is stored before the clock runs";
    }
}

TEST(LapCounterPositions, RanksByLapsThenDistanceAndRefreshesTheTextsEveryFifthOfASecond) {
    LapCounterRig rig(4, 1);
    rig.completeRoster();
    rig.lc->startTimer = true;
    rig.progress(0, 1, 10);
    rig.progress(1, 2, 5);   // a lap ahead beats any distance
    rig.progress(2, 1, 60);
    rig.progress(3, 1, 20);
    // Fifteen frames are 0.3 s, enough for one text refresh. Slot 1 is first by its lap; the other
    // three share lap 1 and follow by distance, 60, 20 and 10.
    rig.e.runFrames(15);
    EXPECT_EQ(rig.lc->carPosition, (std::vector<int>{4, 1, 2, 3}));
    EXPECT_EQ(rig.lc->Txt_P1->text, "4/4");

    // Player 1 takes the lead just after a refresh: the position follows at once, the text later.
    rig.lc->RefreshPositionTimer = 0;
    rig.progress(0, 2, 50);
    // With the refresh timer back at zero the frames can be counted: 1 is 0.02 s, 8 are 0.16 s and
    // 12 are 0.24 s, so only the last check lies past the interval.
    rig.e.runFrames(1);
    EXPECT_EQ(rig.lc->carPosition[0], 1);
    EXPECT_EQ(rig.lc->Txt_P1->text, "4/4");
    rig.e.runFrames(7);  // 0.16 s since the refresh
    EXPECT_EQ(rig.lc->Txt_P1->text, "4/4");
    rig.e.runFrames(4);  // past 0.2 s
    EXPECT_EQ(rig.lc->Txt_P1->text, "1/4");
}

TEST(LapCounterPositions, FinishedCarsSharingAPlaceAreSeparatedByTheirTimes) {
    struct Case {
        const char* what;
        std::vector<int> positions;
        std::vector<float> times;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"both on 1: the earlier stays first", {1, 1, 3, 4}, {12, 10, 30, 40}, {2, 1, 3, 4}},
        {"a car on the place above: the later moves down", {1, 2, 3, 3}, {10, 20, 30, 28}, {1, 2, 4, 3}},
        {"the place above is free: the earlier moves up", {1, 3, 3, 4}, {10, 20, 25, 40}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        LapCounterRig rig(4, 1);
        rig.completeRoster();
        // With every car finished, the tie is settled from the stored places and times alone. In
        // the second case slots 2 and 3 share place 3 with 30 s and 28 s; place 2 is taken, so the
        // 30 s car drops to 4. In the third, place 2 is free, so the 20 s car moves up and the 25
        // s car stays.
        rig.lc->raceFinished.assign(4, true);
        rig.lc->carPosition = c.positions;
        rig.lc->carTime = c.times;
        rig.lc->positionOnRace();
        EXPECT_EQ(rig.lc->carPosition, c.expected) << c.what;
    }
}

TEST(LapCounterFinish, OneHumanEndsTheRaceAtPlayerOnesFinishAndStoresTheTimeInMilliseconds) {
    LapCounterRig rig(4, 1);
    rig.completeRoster();
    rig.lc->startTimer = true;
    // Distances 40, 30, 20 and 10 rank the slots 1 to 4 in order, so the moves below start from a
    // known standing.
    for (int k = 0; k < 4; ++k) rig.progress(k, 1, 10.f * static_cast<float>(4 - k));
    rig.e.runFrames(2);

    // Crossing during the race only shows the lap.
    rig.progress(0, 2, 0);
    rig.cross(0);
    EXPECT_EQ(rig.lc->Txt_P1_Lap->text, "Lap 2/3");
    EXPECT_FALSE(rig.lc->raceFinished[0]);

    // An AI car through after its last lap is marked and keeps its place.
    rig.progress(2, 4, 0);
    // The frame is needed before the crossing so that the new progress gets ranked. On lap 4 of 3
    // slot 2 leads the field, and that is the place the finish has to hold.
    rig.e.runFrames(1);
    const int aiPlace = rig.lc->carPosition[2];
    rig.cross(2);
    EXPECT_TRUE(rig.lc->raceFinished[2]);
    EXPECT_TRUE(rig.cars[2].controller->raceIsFinished);
    EXPECT_FALSE(rig.raceEnded());
    // The score key must still be absent here, because an AI finish may not write the player's
    // time.
    EXPECT_FALSE(rig.prefs->hasKey(std::string(kCurrentScore)));
    rig.progress(3, 4, 90);  // overtakes on the road, too late
    rig.e.runFrames(3);
    EXPECT_EQ(rig.lc->carPosition[2], aiPlace);

    rig.lc->Timer = 8.5f;
    // No frame runs between setting the clock and the crossing, so the finish time is exactly 8.5
    // s and is stored as 8500 ms.
    rig.progress(0, 4, 0);
    rig.cross(0);
    EXPECT_TRUE(rig.cars[0].controller->raceIsFinished);
    EXPECT_FLOAT_EQ(rig.lc->carTime[0], 8.5f);
    EXPECT_EQ(rig.prefs->getInt(std::string(kCurrentScore)), 8500);
    EXPECT_TRUE(rig.raceEnded());
}

TEST(LapCounterFinish, LapTimesTurnOverWithTheLapCountAndTheLastEndsOnTheLine) {
    LapCounterRig rig(2, 1);
    rig.completeRoster();
    rig.lc->startTimer = true;
    rig.progress(0, 1, 0);
    rig.progress(1, 1, 0);
    auto lapAt = [&](int slot, int lap, float clock) {
        rig.lc->Timer = clock;
        rig.progress(slot, lap, 0);
        rig.e.runFrames(1);  // the clock runs on by one frame before the lap is taken
    };
    lapAt(0, 2, 10.f);
    // The first lap was taken at 10.02 s and this one at 21.02 s, so it lasts 11 s: the one-frame
    // delay cancels out between two laps.
    lapAt(0, 3, 21.f);
    ASSERT_EQ(rig.lc->lapTimes(0).size(), 2u);
    EXPECT_NEAR(rig.lc->lapTimes(0)[0], 10.02f, 1e-4f);
    EXPECT_NEAR(rig.lc->lapTimes(0)[1], 11.f, 1e-4f);
    EXPECT_TRUE(rig.lc->lapTimes(1).empty());

    // The count turns over a moment before the line; the lap's time is the one on the line.
    lapAt(0, 4, 31.f);
    rig.lc->Timer = 31.5f;
    // The turn at 31.02 s would make the third lap 10 s. Crossing at 31.5 s makes it 10.48 s
    // instead, which is what lets the three laps add up to the finish time.
    rig.cross(0);
    const std::vector<float>& laps = rig.lc->lapTimes(0);
    ASSERT_EQ(laps.size(), 3u);
    EXPECT_NEAR(laps[2], 31.5f - laps[0] - laps[1], 1e-4f);
    EXPECT_FLOAT_EQ(laps[0] + laps[1] + laps[2], rig.lc->carTime[0]);

    // Laps driven on past the line are not the race's; a slot off the roster has none.
    lapAt(0, 5, 40.f);
    EXPECT_EQ(rig.lc->lapTimes(0).size(), 3u);
    EXPECT_TRUE(rig.lc->lapTimes(7).empty());
}

TEST(LapCounterFinish, TwoHumansEndTheRaceOnlyWhenBothAreThrough) {
    LapCounterRig rig(4, 2);
    rig.completeRoster();
    EXPECT_FALSE(rig.lc->player2IsManageByCPU);
    rig.lc->startTimer = true;
    rig.e.runFrames(2);

    rig.progress(0, 4, 0);
    rig.cross(0);
    EXPECT_TRUE(rig.lc->raceFinished[0]);
    EXPECT_FALSE(rig.raceEnded());
    rig.progress(1, 4, 0);
    rig.cross(1);
    EXPECT_TRUE(rig.raceEnded());
    // With two humans no score is stored, even though player 1 finished.
    EXPECT_FALSE(rig.prefs->hasKey(std::string(kCurrentScore)));
}

TEST(LapCounterFinish, NothingIsCountedWhenTheInventorySwitchesFinishesOff) {
    LapCounterRig rig(4, 1);
    auto inventory = std::make_shared<InventoryCar>();
    inventory->b_LapCounter = false;
    rig.lc->inventoryItemCar = inventory;
    rig.completeRoster();
    rig.progress(0, 4, 0);
    rig.cross(0);
    EXPECT_FALSE(rig.lc->raceFinished[0]);
    EXPECT_FALSE(rig.cars[0].controller->raceIsFinished);
}

TEST(LapCounterClock, ShowsSecondsAndMillisecondsThenMinutes) {
    // Below 60 s the text has no minutes part. From there on minutes appear without padding, while
    // seconds keep two digits and milliseconds three.
    const std::pair<float, const char*> cases[] = {
        {0, "00:000"},       {7.25f, "07:250"},    {59.999f, "59:999"},
        {61.5f, "1:01:500"}, {65.5f, "1:05:500"},  {600, "10:00:000"},
        {720, "12:00:000"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(LapCounter::formatRaceClock(seconds), text) << seconds;
}

TEST(LapCounterClock, RunsFromRaceStartAndStopsWhilePaused) {
    LapCounterRig rig(2, 1);
    rig.completeRoster();
    rig.e.runFrames(10);
    EXPECT_EQ(rig.lc->Timer, 0);
    rig.lc->startTimer = true;
    rig.e.runFrames(50);
    EXPECT_NEAR(rig.lc->Timer, 1.0f, 1e-4f);
    EXPECT_EQ(rig.lc->Txt_Timer->text, LapCounter::formatRaceClock(rig.lc->Timer));
    // Pause is a toggle. Fifty frames are one second, so a clock that ignored it would read 2.0
    // below.
    rig.lc->Pause();
    rig.e.runFrames(50);
    EXPECT_NEAR(rig.lc->Timer, 1.0f, 1e-4f);
    rig.lc->Pause();
    rig.e.runFrames(25);
    EXPECT_NEAR(rig.lc->Timer, 1.5f, 1e-4f);
}

TEST(LapCounterNitro, StockDecidesTheButtonsAndBadStockIsStoredAsZero) {
    LapCounterRig rig(2, 1, "Arcade", {2, -3, 0});
    rig.e.runFrames(1);
    EXPECT_TRUE(rig.nitroButtons[0]->activeSelf());
    EXPECT_FALSE(rig.nitroButtons[1]->activeSelf());
    EXPECT_FALSE(rig.nitroButtons[2]->activeSelf());
    // The default of 99 tells a stored zero from a missing key, which would return 99.
    EXPECT_EQ(rig.prefs->getInt(nitroStockKey(2), 99), 0);
    EXPECT_EQ(rig.prefs->getInt(nitroStockKey(3), 99), 0) << "a missing stock is written as 0";
}

TEST(LapCounterNitro, ABoostLastsWholeSecondsOfTheClockAndIsTakenBackExactly) {
    LapCounterRig rig(2, 1, "Arcade", {1, 2, 0});
    rig.completeRoster();
    CarController& car = *rig.cars[0].controller;
    car.MaxSpeed = 3;
    rig.lc->startTimer = true;
    rig.lc->Timer = 10.9f;
    // After this frame the clock reads 10.92 s, whose whole seconds are 10. The 5 s of button 2
    // count from there, so the boost ends at 15 and really lasts 4.08 s.
    rig.e.runFrames(1);

    rig.lc->Nitro_Click(2);
    EXPECT_FLOAT_EQ(car.MaxSpeed, 4.2f);
    EXPECT_TRUE(car.Nitro);
    EXPECT_TRUE(car.Nitro_UiOrPrefab);
    EXPECT_EQ(rig.lc->Game_Timer_Past, 15);
    EXPECT_EQ(rig.prefs->getInt(nitroStockKey(2)), 1);
    EXPECT_TRUE(rig.nitroButtons[1]->activeSelf()) << "one left";

    rig.lc->Nitro_Click(1);  // one boost at a time: nothing spent
    EXPECT_EQ(rig.prefs->getInt(nitroStockKey(1)), 1);
    EXPECT_FLOAT_EQ(car.MaxSpeed, 4.2f);

    while (rig.lc->Timer < 14.95f) rig.e.runFrames(1);
    EXPECT_TRUE(car.Nitro) << "still running at " << rig.lc->Timer;
    while (rig.lc->Timer < 15.05f) rig.e.runFrames(1);
    EXPECT_FALSE(car.Nitro);
    EXPECT_FALSE(car.Nitro_UiOrPrefab);
    // Compared exactly, not within a tolerance: the speed has to return to 3 with no rounding left
    // over from the boost.
    EXPECT_EQ(car.MaxSpeed, 3.f);

    // The last one of a kind hides its button; the boost never passes 6.
    car.MaxSpeed = 5;
    rig.lc->Nitro_Click(1);
    EXPECT_FLOAT_EQ(car.MaxSpeed, 6.f);
    EXPECT_FALSE(rig.nitroButtons[0]->activeSelf());
    EXPECT_EQ(rig.lc->Game_Timer_Past, rig.lc->Game_Timer + 3);
    rig.lc->Nitro_Click(4);  // not a button
    EXPECT_EQ(rig.prefs->getInt(nitroStockKey(1)), 0);
}

TEST(LapCounterNitro, ABoostBeforeTheStartRunsUntilTheClockReachesItsEnd) {
    LapCounterRig rig(2, 1, "Arcade", {1, 0, 0});
    rig.completeRoster();
    rig.lc->Nitro_Click(1);
    // These frames are 2 s of game time, but the boost's end lies on the race clock, which stays
    // at 0 until startTimer is set.
    rig.e.runFrames(100);
    EXPECT_TRUE(rig.cars[0].controller->Nitro) << "the clock has not moved";
    rig.lc->startTimer = true;
    while (rig.lc->Timer < 3.05f) rig.e.runFrames(1);
    EXPECT_FALSE(rig.cars[0].controller->Nitro);
}

TEST(LapCounterModes, AnOnlineRaceIsNeverTracked) {
    LapCounterRig rig(2, 1, "OnlineMultiPlayer");
    rig.gm->b_initDone = true;
    rig.e.runFrames(5);
    EXPECT_FALSE(rig.lc->initDone);
    EXPECT_TRUE(rig.lc->carPosition.empty());
}

} // namespace
} // namespace vexa_game::test
