// A race run on a thread of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/race_report.h"
#include "app/race_thread.h"
#include "platform/assets/data_file_error.h"
#include "platform/prefs/prefs_test_util.h"

namespace vexa_game {
namespace {

namespace fs = std::filesystem;

RaceOptions shortRace(const fs::path& prefs) {
    RaceOptions o;
    o.track = "Track02";
    o.players = 0;
    o.cars = 2;
    o.laps = 1;
    o.seed = 5;
    o.assets = (fs::path(VEXA_SOURCE_DIR) / "assets").string();
    o.prefs = prefs;
    return o;
}

std::string facts(const RaceResult& r) {
    nlohmann::json j = toJson(r);
    j.erase("wall_seconds");
    return j.dump();
}

// The race is the one runRace gives on the calling thread, and the thread is gone when it returns.
TEST(RaceOnItsOwnThread, GivesTheSameRaceAsTheCallingThread) {
    const vexa::test::TempDir dir;
    const RaceResult here = runRace(shortRace(dir / "here.sqlite"));
    const RaceResult there = runRaceOnItsOwnThread(shortRace(dir / "there.sqlite"));
    EXPECT_EQ(facts(there), facts(here));
    EXPECT_FALSE(there.cars.empty());
    EXPECT_FALSE(there.timedOut);
}

// Broken content the race meets on its thread reaches the caller as the same error.
TEST(RaceOnItsOwnThread, ThrowsWhatTheRaceThrew) {
    const vexa::test::TempDir dir;
    RaceOptions o = shortRace(dir / "prefs.sqlite");
    o.assets = (dir / "no assets").string(); // no build list there
    fs::create_directories(o.assets);
    EXPECT_THROW(runRaceOnItsOwnThread(o), vexa::DataFileError);
}

} // namespace
} // namespace vexa_game
