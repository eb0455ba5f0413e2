// Headless races on the shipped tracks and cars, run in this process.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include "app/race_report.h"
#include "app/race_runner.h"
#include "platform/prefs/pref_store.h"
#include "platform/prefs/prefs_test_util.h"

namespace vexa_game {
namespace {

namespace fs = std::filesystem;

const fs::path kAssets = fs::path(VEXA_SOURCE_DIR) / "assets";

// A fresh preference file per race, so nothing a player stored changes the result.
// ctest runs tests in parallel processes, so each process keeps its own folder.
fs::path freshPrefs(const std::string& name) {
    static const vexa::test::TempDir dir;
    const fs::path p = dir / (name + ".sqlite");
    for (const char* suffix : {"", "-wal", "-shm"}) fs::remove(p.string() + suffix);
    return p;
}

RaceOptions options(const std::string& track, int players, int cars, const std::string& difficulty, uint32_t seed,
                    int laps) {
    RaceOptions o;
    o.track = track;
    o.players = players;
    o.cars = cars;
    o.difficulty = difficulty;
    o.seed = seed;
    o.laps = laps;
    o.assets = kAssets.string();
    o.prefs = freshPrefs(track + "_" + std::to_string(cars) + "_" + std::to_string(seed));
    return o;
}

// The result without the wall clock, for comparing two runs.
std::string facts(const RaceResult& r) {
    nlohmann::json j = toJson(r);
    j.erase("wall_seconds");
    return j.dump();
}

// The determinism check: a scripted race (the autopilot at the keys of player 1, three AI
// cars, one lap) must end in exactly the state recorded in tests/data/app/race_state_hash.txt.
// Any change to the simulation (physics, car or AI code, car templates, tracks, difficulty
// tables) legitimately changes the hash. After checking that such a change is meant, record
// the new value with
//     VEXA_RECORD_RACE_HASH=1 ./test_app --gtest_filter='RaceDeterminism.*'
// and commit the file together with the change.
TEST(RaceDeterminism, TheSameSeedGivesTheSameRaceBitForBit) {
    const RaceOptions o = options("Track01", 1, 4, "Medium", 7, 1);
    uint64_t first = 0, second = 0;
    const RaceResult a = runRace(o, &first);
    const RaceResult b = runRace(options("Track01", 1, 4, "Medium", 7, 1), &second);
    EXPECT_EQ(first, second);
    EXPECT_EQ(facts(a), facts(b));
    ASSERT_FALSE(a.timedOut);

    const fs::path file = fs::path(VEXA_TEST_DATA) / "app" / "race_state_hash.txt";
    std::ostringstream hex;
    hex << std::hex << first;
    if (std::getenv("VEXA_RECORD_RACE_HASH")) {
        std::ofstream(file) << hex.str() << "\n";
        GTEST_SKIP() << "recorded " << hex.str() << " in " << file;
    }
    std::string recorded;
    std::ifstream(file) >> recorded;
    EXPECT_EQ(hex.str(), recorded) << "the race changed; see the comment above to record it if that is meant";

    uint64_t otherSeed = 0;
    runRace(options("Track01", 1, 4, "Medium", 8, 1), &otherSeed);
    EXPECT_NE(otherSeed, first) << "the seed reaches the race";
}

TEST(RaceRoster, WithNoPlayersEverySlotIsDrivenByTheAI) {
    const RaceResult r = runRace(options("Track02", 0, 3, "Expert", 3, 1));
    ASSERT_EQ(r.cars.size(), 3u);
    for (const CarResult& c : r.cars) {
        SCOPED_TRACE(c.slot);
        EXPECT_EQ(c.label, "AI " + std::to_string(c.slot + 1));
        EXPECT_TRUE(c.finished);
    }
}

TEST(RaceRoster, ComputerSlotsRaceDrawnCarsAndThePlayerKeepsTheChosenOne) {
    const RaceOptions o = options("Track06", 1, 8, "Medium", 2, 1);
    {
        vexa::PrefStore stored = vexa::PrefStore::open(*o.prefs);
        stored.setInt("Player_0_CarLastSelection", 9);
        ASSERT_TRUE(stored.commit());
    }
    const RaceResult r = runRace(o);
    ASSERT_EQ(r.cars.size(), 8u);
    std::set<std::string> computerCars;
    for (const CarResult& c : r.cars) {
        if (c.slot == 0) EXPECT_EQ(c.car, "Arrow 2");
        else computerCars.insert(c.car);
    }
    EXPECT_GT(computerCars.size(), 2u) << "the computer slots all race the same few cars";
}

TEST(RaceRoster, ATimeTrialRacesOnePlayerAlone) {
    RaceOptions o = options("Track03", 1, 4, "Medium", 1, 1);
    o.mode = "TimeTrial";
    const RaceResult r = runRace(o);
    ASSERT_EQ(r.cars.size(), 1u);
    EXPECT_EQ(r.cars[0].slot, 0);
    EXPECT_EQ(r.cars[0].label, "Player 1");
    EXPECT_TRUE(r.cars[0].finished);
    EXPECT_EQ(r.cars[0].lapTimes.size(), 1u);
}

// A reduced form of tools/race_sweep.py: every track with a small and a full grid.
struct SweepCase {
    const char* track;
    int cars;
    const char* difficulty;
    uint32_t seed;
};

// Shown in test listings instead of the raw bytes.
void PrintTo(const SweepCase& c, std::ostream* os) {
    *os << c.track << " with " << c.cars << " cars, " << c.difficulty << ", seed " << c.seed;
}

class RaceSweep : public ::testing::TestWithParam<SweepCase> {};

TEST_P(RaceSweep, EveryAICarFinishesWithoutRepeatedRespawns) {
    const SweepCase& c = GetParam();
#ifdef VEXA_SANITIZED
    if (c.cars > 4)
        GTEST_SKIP() << "full grids are left to the plain build: under the sanitizers a 20-car race takes minutes; "
                        "the 4-car case of every track runs";
#endif
    const RaceResult r = runRace(options(c.track, 0, c.cars, c.difficulty, c.seed, 1));
    EXPECT_FALSE(r.timedOut);
    ASSERT_EQ(r.cars.size(), static_cast<size_t>(c.cars));
    for (const CarResult& car : r.cars) {
        SCOPED_TRACE("slot " + std::to_string(car.slot));
        EXPECT_TRUE(car.finished);
        EXPECT_TRUE(std::isfinite(car.time));
        EXPECT_LE(car.respawns, 3);
        EXPECT_EQ(car.wrongWayLong, 0) << "the wrong way for " << car.wrongWayLongest << " s";
        ASSERT_EQ(car.lapTimes.size(), 1u);
        EXPECT_TRUE(std::isfinite(car.lapTimes[0]) && car.lapTimes[0] > 0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tracks, RaceSweep,
    ::testing::Values(SweepCase{"Track01", 4, "Easy", 1}, SweepCase{"Track01", 20, "Expert", 2},
                      SweepCase{"Track02", 4, "Medium", 1}, SweepCase{"Track02", 20, "Easy", 2},
                      SweepCase{"Track03", 4, "Expert", 1}, SweepCase{"Track03", 20, "Medium", 2},
                      SweepCase{"Track04", 4, "Easy", 1}, SweepCase{"Track04", 20, "Expert", 2},
                      SweepCase{"Track05", 4, "Medium", 1}, SweepCase{"Track05", 20, "Easy", 2},
                      SweepCase{"Track06", 4, "Expert", 1}, SweepCase{"Track06", 20, "Medium", 2},
                      SweepCase{"Track07", 4, "Easy", 1}, SweepCase{"Track07", 20, "Expert", 2},
                      SweepCase{"Track08", 4, "Medium", 1}, SweepCase{"Track08", 20, "Easy", 2},
                      SweepCase{"Track09", 4, "Expert", 1}, SweepCase{"Track09", 20, "Medium", 2},
                      SweepCase{"Track10", 4, "Easy", 1}, SweepCase{"Track10", 20, "Expert", 2},
                      SweepCase{"Track11", 4, "Medium", 1}, SweepCase{"Track11", 20, "Easy", 2},
                      SweepCase{"Track12", 4, "Expert", 1}, SweepCase{"Track12", 20, "Medium", 2},
                      // Races that once went wrong: a car spun round on the way up to the bridge
                      // and drove back under it, a car that landed from a respawn into the road,
                      // and one sent back at full speed that came back with it and fell through.
                      SweepCase{"Track07", 20, "Easy", 5}, SweepCase{"Track11", 20, "Expert", 2},
                      SweepCase{"Track04", 20, "Medium", 11}),
    [](const ::testing::TestParamInfo<SweepCase>& i) {
        return std::string(i.param.track) + "_" + std::to_string(i.param.cars) + "_" + i.param.difficulty + "_seed" +
               std::to_string(i.param.seed);
    });

} // namespace
} // namespace vexa_game
