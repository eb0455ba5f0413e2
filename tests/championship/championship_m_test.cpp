// The championship manager: one per run kept across loads, the stored unlock state, scoring and
// standings, track loading and the unlocks of a finished championship.
#include <gtest/gtest.h>

#include "championship/championship_race.h"
#include "race/time_result.h"
#include "championship/championship_rig.h"
#include "state/scene_names.h"

namespace champ_test {
namespace {

// The first manager moves to the persistent scene and outlives scene loads. One created later does
// its wall set-up and then removes itself, so the static instance keeps pointing at the first.
TEST(ChampionshipManager, TheFirstManagerStaysTheOnlyOneAcrossSceneLoads) {
    ChampRig r(makeInventory({3, 3}));
    GameObject& wall = r.e.createObject("Wall");
    wall.tag = "Wall";
    championshipM& first = r.manager();
    EXPECT_EQ(championshipM::instance, &first);
    EXPECT_TRUE(first.gameObject().scene().isPersistent());
    EXPECT_TRUE(first.b_GlobalSkidMark);
    r.e.scenes().loadScene("Menu");
    r.e.runFrames(1);
    GameObject& wall2 = r.e.createObject("Wall");
    wall2.tag = "Wall";
    // Held as a Ref because the component may be gone by the time addManager returns; the Ref then
    // reads as null instead of dangling.
    const vexa::Ref<championshipM> second = r.addManager();  // the menu scene made it again
    EXPECT_EQ(second.get(), nullptr) << "the second manager removes itself";
    r.e.runFrames(1);
    EXPECT_EQ(championshipM::instance, &first);
    EXPECT_EQ(r.e.findObjectsOfType<championshipM>().size(), 1u);
    EXPECT_EQ(wall2.layer(), kLayer_Wall) << "a later manager still puts the walls on their layer";
}

TEST(ChampionshipManager, UnlockStateFromTheStoreOrTheInventory) {
    // The state is stored as one flag per championship, each followed by a comma, the last one
    // included. Without a key, or with the reset switch on, the flags come from the inventory and
    // are written back. A stored list is otherwise taken as it is, even when it is longer than the
    // inventory.
    const struct {
        const char* name;
        const char* stored;  // nullptr: no key
        bool initSave;
        std::vector<bool> state;
        const char* written;
        bool missingMessage;
    } cases[] = {
        {"first start", nullptr, false, {true, false, false}, "True,False,False,", true},
        {"stored", "True,True,False,", false, {true, true, false}, "True,True,False,", false},
        {"reset switch forgets unlocks", "True,True,True,", true, {true, false, false}, "True,False,False,", true},
        {"longer than the inventory, kept", "True,False,False,True,", false, {true, false, false, true},
         "True,False,False,True,", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChampRig r(makeInventory({3, 3, 3}, {true, false, false}));
        // The store has to be filled before the manager is created, since the manager reads it
        // while starting. The odd spelling of the key is part of the saved data and must match
        // exactly.
        if (c.stored) r.prefs().setString("chamionnshipState", c.stored);
        championshipM& m = r.manager(c.initSave);
        EXPECT_EQ(m.listChampionshipState, c.state);
        EXPECT_EQ(r.prefs().getString("chamionnshipState"), c.written);
        EXPECT_EQ(r.e.log().contains("List of unlock championship doesn't exist"), c.missingMessage);
    }
}

TEST(ChampionshipManager, AShortStoredStateLeavesTheMissingChampionshipsLockedAndSaysSoOnce) {
    // The inventory opens all four championships but only two flags are stored. The stored list
    // wins, so indices 2 and 3 count as locked, and so does an index outside the list such as -1.
    ChampRig r(makeInventory({3, 3, 3, 3}, {true, true, true, true}));
    r.prefs().setString("chamionnshipState", "True,True,");
    championshipM& m = r.manager();
    // Several frames run so that a message repeated per frame would show up in the count below.
    r.e.runFrames(3);
    EXPECT_EQ(m.listChampionshipState, (std::vector<bool>{true, true})) << "the stored list is used as it is";
    EXPECT_EQ(r.prefs().getString("chamionnshipState"), "True,True,");
    EXPECT_TRUE(m.isUnlocked(1));
    EXPECT_FALSE(m.isUnlocked(2));
    EXPECT_FALSE(m.isUnlocked(3));
    EXPECT_FALSE(m.isUnlocked(-1));
    EXPECT_EQ(r.logCount("the missing ones stay locked"), 1);
    // Winning championship 2 then unlocks championship 3, the gap stays locked.
    m.unlockChampionship(3);
    // Unlocking index 3 grows the list from two flags to four: index 2 is filled in as False and
    // index 3 becomes True.
    EXPECT_EQ(r.prefs().getString("chamionnshipState"), "True,True,False,True,");
}

// A results board on "Result_Championship", past its first frame.
TimeResult& board(ChampRig& r) {
    auto& b = r.e.createObject(std::string(kObject_Result_Championship)).addComponent<TimeResult>();
    r.e.runFrames(1);
    return b;
}

TEST(ChampionshipScoring, AddsTheRacePointsAndSortsTheStandings) {
    // Each race adds points by finishing place to the score of the roster slot. In the first case
    // six cars take 6 to 1 points: slot 3 gets 6, slot 0 gets 5, slot 5 gets 4, and so on, giving
    // {5, 3, 2, 6, 1, 4} in slot order. In the second, 4+1, 3+2, 2+3 and 1+4 all make 5, and the
    // tie is listed from the highest slot down.
    const struct {
        const char* name;
        std::vector<int> before;       // listScore before the race
        std::vector<int> finishOrder;  // roster slots, winner first
        std::vector<int> after;
        std::vector<int> carName;
    } cases[] = {
        {"slot 3 wins, slot 0 second", {0, 0, 0, 0, 0, 0}, {3, 0, 5, 1, 2, 4}, {5, 3, 2, 6, 1, 4}, {3, 0, 5, 1, 2, 4}},
        {"equal totals: the higher slot first", {4, 3, 2, 1}, {3, 2, 1, 0}, {5, 5, 5, 5}, {3, 2, 1, 0}},
        {"two tied of four", {0, 0, 0, 0}, {1, 0, 3, 2}, {3, 4, 1, 2}, {1, 0, 3, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChampRig r(makeInventory({3}));
        championshipM& m = r.manager();
        board(r);
        m.listScore = c.before;
        const RaceScoring race = scoreFinishingOrder(c.finishOrder);
        const ChampionshipStandings s = m.Vexa_CalculateResult(race.listCarPosition, race.listPoints);
        EXPECT_EQ(m.listScore, c.after);
        EXPECT_EQ(s.carName, c.carName);
        EXPECT_EQ(m.currentTrackInTheList, 1) << "the board took the standings and went on to the next track";
        // carName and carPoints are sorted together, best first, while listScore stays in slot
        // order. In the first case place 0 holds slot 3 with its 6 points.
        for (size_t j = 0; j < s.carName.size(); ++j)
            EXPECT_EQ(s.carPoints[j], c.after[static_cast<size_t>(s.carName[j])]);
    }
}

TEST(ChampionshipScoring, PointsGoFromTheFieldSizeDownToOne) {
    EXPECT_EQ(scoreFinishingOrder({2, 0, 1, 5, 4, 3}).listPoints, (std::vector<int>{6, 5, 4, 3, 2, 1}));
    // The arguments are the field size and the place, counted from 1. The winner gets as many
    // points as there are cars, the last car gets 1.
    EXPECT_EQ(championshipPoints(4, 1), 4);
    EXPECT_EQ(championshipPoints(4, 4), 1);
    EXPECT_EQ(championshipPoints(1, 1), 1);
}

TEST(ChampionshipScoring, SlotsPastTheScoreListGetScoresOfTheirOwn) {
    // No race manager made the list: the race still counts for every car.
    ChampRig r(makeInventory({3}));
    championshipM& m = r.manager();
    // Three cars score 3, 2 and 1, so slot 1 has 3, slot 2 has 2 and slot 0 has 1. The empty score
    // list grows to hold them.
    const RaceScoring race = scoreFinishingOrder({1, 2, 0});
    const ChampionshipStandings s = m.Vexa_CalculateResult(race.listCarPosition, race.listPoints);
    EXPECT_EQ(m.listScore, (std::vector<int>{1, 3, 2}));
    EXPECT_EQ(s.carName, (std::vector<int>{1, 2, 0}));
    // Slot 7 stretches the list to eight entries and takes the 5 points. The negative slot is
    // skipped, and so the standings cover one car only.
    const ChampionshipStandings none = m.Vexa_CalculateResult({7, -1}, {5});
    EXPECT_EQ(m.listScore.size(), 8u);
    EXPECT_EQ(m.listScore[7], 5);
    EXPECT_EQ(none.carName.size(), 1u);
}

TEST(ChampionshipLoading, LoadsTheCurrentTrackWithActivationHeldUntilReady) {
    ChampRig r(makeInventory({3, 4}, {true, true}));
    championshipM& m = r.manager();
    // The rig names its scenes by championship and track index, so championship 1 with track 2
    // must lead to "C1T2".
    m.currentSelectedChampionship = 1;
    m.currentTrackInTheList = 2;
    m.listScore = {4, 3};
    m.Vexa_LoadASceneWhenPlayIsPressed_MainMenu();
    EXPECT_EQ(m.listScore.size(), 2u) << "loading the current track keeps the scores";
    // The load needs several frames because activation is held back until the scene is ready. The
    // limit of four makes a stuck load fail the test rather than hang it.
    for (int i = 0; i < 4 && r.e.scenes().activeSceneName() != "C1T2"; ++i) r.e.runFrames(1);
    EXPECT_EQ(r.e.scenes().activeSceneName(), "C1T2");
    ASSERT_TRUE(m.trackLoad());
    EXPECT_TRUE(m.trackLoad()->isDone);
    EXPECT_EQ(championshipM::instance, &m) << "the manager survives its own load";

    // Starting a championship anew clears the scores, returns to track 0 and begins loading it,
    // but keeps the selected championship: the next scene is "C1T0".
    m.Vexa_Init_Championship();
    EXPECT_TRUE(m.listScore.empty());
    EXPECT_EQ(m.currentTrackInTheList, 0);
    for (int i = 0; i < 4 && r.e.scenes().activeSceneName() != "C1T0"; ++i) r.e.runFrames(1);
    EXPECT_EQ(r.e.scenes().activeSceneName(), "C1T0");
}

TEST(ChampionshipLoading, ATrackPastTheListLoadsNothing) {
    ChampRig r(makeInventory({2}));
    championshipM& m = r.manager();
    // Two tracks have indices 0 and 1, so 2 is the value reached after the last race. The call
    // then logs one message and starts no load.
    m.currentTrackInTheList = 2;
    m.Vexa_LoadASceneWhenPlayIsPressed_MainMenu();
    r.e.runFrames(3);
    EXPECT_EQ(r.e.scenes().activeSceneName(), r.e.activeScene().name());
    EXPECT_FALSE(m.trackLoad());
    EXPECT_EQ(r.logCount("has no track 2"), 1);
}

TEST(ChampionshipFinish, LastTrackDecidesTheUnlock) {
    // The unlock stays empty until the last track is raced, and then the points total decides.
    // With two players and races {1, 0, 2, 3} and {1, 2, 0, 3}, slot 1 totals 8 against 5, 5 and
    // 2. Slots below the player count belong to players, so this is a win; with one player a first
    // place for slot 1 is not.
    const struct {
        const char* name;
        std::vector<int> tracks;          // per championship
        std::vector<bool> stored;         // unlock state before
        int championship;
        int players;
        std::vector<std::vector<int>> races;  // finishing orders, one per track raced
        bool finished;
        std::optional<ChampionshipUnlock> unlock;
        std::vector<bool> after;
    } cases[] = {
        {"one track: finished after one race", {1, 3}, {true, false}, 0, 1, {{0, 1, 2, 3}}, true,
         ChampionshipUnlock::Unlocked, {true, true}},
        {"not finished yet", {3, 3}, {true, false}, 0, 1, {{0, 1, 2, 3}, {0, 1, 2, 3}}, false, std::nullopt,
         {true, false}},
        {"a second win unlocks nothing new", {1, 3}, {true, true}, 0, 1, {{0, 1, 2, 3}}, true,
         ChampionshipUnlock::AlreadyUnlocked, {true, true}},
        {"player 2 wins with two players", {2, 3}, {true, false}, 0, 2, {{1, 0, 2, 3}, {1, 2, 0, 3}}, true,
         ChampionshipUnlock::Unlocked, {true, true}},
        {"slot 1 wins with one player", {1, 3}, {true, false}, 0, 1, {{1, 0, 2, 3}}, true, ChampionshipUnlock::NotWon,
         {true, false}},
        {"a computer car wins", {1, 3}, {true, false}, 0, 2, {{2, 0, 1, 3}}, true, ChampionshipUnlock::NotWon,
         {true, false}},
        {"the last championship", {3, 1}, {true, true}, 1, 1, {{0, 1, 2, 3}}, true,
         ChampionshipUnlock::NotFinishedOrLast, {true, true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChampRig r(makeInventory(c.tracks, c.stored));
        championshipM& m = r.manager();
        m.currentSelectedChampionship = c.championship;
        ChampionshipRaceOutcome out;
        // Each pass overwrites the outcome, so the checks look at the last race. No board exists
        // here, so settling the race moves the track index on by itself.
        for (const auto& order : c.races) out = settleChampionshipRace(m, order, c.players);
        EXPECT_EQ(out.finished, c.finished);
        EXPECT_EQ(m.currentTrackInTheList, static_cast<int>(c.races.size()));
        EXPECT_EQ(out.unlock, c.unlock);
        EXPECT_EQ(m.listChampionshipState, c.after);
        if (c.unlock) {
            const std::string line = unlockMessage(*c.unlock);
            // An outcome may have an empty message. Nothing is searched for then, and both sides
            // of the comparison are 0.
            EXPECT_EQ(line.empty() ? 0 : r.logCount(line), line.empty() ? 0 : 1);
        }
    }
}

TEST(ChampionshipFinish, WithTheResultsBoardOnScreenTheBoardAdvancesAndDecides) {
    const struct {
        const char* name;
        std::vector<bool> stored;
        std::vector<int> order;
        ChampionshipUnlock unlock;
    } cases[] = {
        {"won", {true, false}, {0, 1, 2, 3}, ChampionshipUnlock::Unlocked},
        {"lost", {true, false}, {2, 0, 1, 3}, ChampionshipUnlock::NotWon},
        {"won again", {true, true}, {0, 1, 2, 3}, ChampionshipUnlock::AlreadyUnlocked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ChampRig r(makeInventory({1, 3}, c.stored));
        r.prefs().setInt("HowManyPlayers", 1);  // the board reads the count from the store
        championshipM& m = r.manager();
        // With a board present, the board moves the track index on, and settling the race must not
        // do it a second time: after one race the index is 1, not 2.
        board(r);
        const ChampionshipRaceOutcome out = settleChampionshipRace(m, c.order, 1);
        EXPECT_EQ(m.currentTrackInTheList, 1) << "advanced once";
        EXPECT_TRUE(out.finished);
        EXPECT_EQ(out.unlock, c.unlock);
        // Championship 1 ends up open in the two winning cases, newly opened in one and open from
        // the start in the other. Only the loss leaves it locked.
        EXPECT_EQ(m.isUnlocked(1), c.unlock != ChampionshipUnlock::NotWon);
    }
}

TEST(ChampionshipFinish, AWinUnlocksTheNextChampionshipsTracksWhenTheInventorySaysSo) {
    for (bool tracksToo : {true, false}) {
        SCOPED_TRACE(tracksToo);
        // Championship 0 has a single track, so one race won by slot 0 finishes it and opens
        // championship 1 with its tracks C1T0 and C1T1.
        ChampRig r(makeInventory({1, 2}));
        r.inventory->UnlockTrackInArcadeAndTimeTrial = tracksToo;
        championshipM& m = r.manager();
        settleChampionshipRace(m, {0, 1, 2}, 1);
        EXPECT_EQ(r.prefs().getString("chamionnshipState"), "True,True,");
        // The championship itself is unlocked either way. The inventory switch only decides
        // whether a "_Lock" key is also written for each of its tracks.
        for (const char* scene : {"C1T0", "C1T1"})
            EXPECT_EQ(r.prefs().hasKey(std::string(scene) + "_Lock"), tracksToo) << scene;
        if (tracksToo) {
            EXPECT_EQ(r.prefs().getString("C1T0_Lock"), "Unlocked");
        }
        // The tracks of the championship just won get no key; only those of the next one are
        // touched.
        EXPECT_FALSE(r.prefs().hasKey("C0T0_Lock"));
    }
}

} // namespace
} // namespace champ_test
