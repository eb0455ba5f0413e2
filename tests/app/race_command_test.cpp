// `vexa-racer race` as a script calls it: the track list, wrong options, the
// JSON document and the repeat summary.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <set>
#include <string>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "platform/prefs/prefs_test_util.h"

namespace {

namespace fs = std::filesystem;

struct Result {
    int status = -1;
    std::string out;  // stdout only
    std::string err;  // stderr only
};

// Runs the executable with the arguments (test-chosen words, no outside input).
Result race(const std::string& args) {
    const char* exe = std::getenv("VEXA_EXE");
    Result r;
    if (!exe) return r;
    // ctest runs each test in its own process at the same time: every process needs its own folder.
    static const vexa::test::TempDir dir;
    static int calls = 0;
    const fs::path errFile = dir / ("err_" + std::to_string(++calls) + ".txt");
    const fs::path prefs = dir / ("prefs_" + std::to_string(calls) + ".sqlite");
    const std::string cmd = std::string(exe) + " race --prefs " + prefs.string() + " " + args + " 2>" + errFile.string();
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    if (FILE* f = std::fopen(errFile.c_str(), "r")) {
        while (size_t n = fread(buf.data(), 1, buf.size(), f)) r.err.append(buf.data(), n);
        std::fclose(f);
    }
    return r;
}

// Without the executable (the test program run by hand) these tests have nothing to run.
class RaceCommand : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("VEXA_EXE")) GTEST_SKIP() << "VEXA_EXE names no executable; run through ctest";
    }
};

const std::vector<std::string> kTracks = {"Track01", "Track02", "Track03", "Track04", "Track05", "Track06"};

} // namespace

TEST_F(RaceCommand, ListsTheTracksInCarouselOrder) {
    const Result r = race("--list-tracks");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string expected;
    for (const auto& t : kTracks) expected += t + "\n";
    EXPECT_EQ(r.out, expected);
}

TEST_F(RaceCommand, WrongOptionsGiveOneLineNamingTheOptionAndStatusTwo) {
    struct Case {
        const char* args;
        std::vector<std::string> mentions;  // the option, what was given, what is allowed
    };
    const Case cases[] = {
        {"--track Nowhere", {"--track", "Nowhere", "Track01, Track02, Track03, Track04, Track05, Track06"}},
        {"--track Track01 --mode Drift", {"--mode", "Drift", "Arcade, TimeTrial, Championship"}},
        {"--track Track01 --difficulty Hard", {"--difficulty", "Hard", "Easy, Medium, Expert"}},
        {"--track Track01 --laps 0", {"--laps", "0", "1 or more"}},
        {"--track Track01 --laps -2", {"--laps", "-2", "1 or more"}},
        {"--track Track01 --cars 21", {"--cars", "21", "2 to 20"}},
        {"--track Track01 --players 3", {"--players", "3", "0, 1, 2"}},
        {"--track Track01 --repeat 0", {"--repeat", "0", "1 or more"}},
        {"", {"--track"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Result r = race(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        for (const auto& m : c.mentions) EXPECT_NE(r.err.find(m), std::string::npos) << m << " in " << r.err;
    }
}

TEST_F(RaceCommand, JsonHoldsTheStandingsWithLapTimesAndRespawns) {
    const Result r = race("--track Track04 --players 1 --cars 3 --laps 2 --seed 5 --difficulty Expert --json");
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json j = nlohmann::json::parse(r.out);
    EXPECT_EQ(j["track"], "Track04");
    EXPECT_EQ(j["mode"], "Arcade");
    EXPECT_EQ(j["laps"], 2);
    EXPECT_EQ(j["seed"], 5);
    EXPECT_EQ(j["players"], 1);
    EXPECT_EQ(j["difficulty"], "Expert");
    EXPECT_GT(j["simulated_seconds"].get<double>(), 0);
    EXPECT_GT(j["wall_seconds"].get<double>(), 0);
    ASSERT_EQ(j["cars"].size(), 3u);
    const std::regex clock(R"((\d+:)?\d\d:\d\d\d)");
    std::set<int> slots;
    float lastTime = 0;
    for (size_t i = 0; i < 3; ++i) {
        const auto& c = j["cars"][i];
        SCOPED_TRACE(c.dump());
        EXPECT_EQ(c["position"], i + 1);
        slots.insert(c["slot"].get<int>());
        EXPECT_EQ(c["label"], c["slot"] == 0 ? "Player 1" : "AI " + std::to_string(c["slot"].get<int>() + 1));
        EXPECT_TRUE(c["car"].is_string() && !c["car"].get<std::string>().empty());
        ASSERT_TRUE(c["finished"].get<bool>());
        const float time = c["time"].get<float>();
        EXPECT_GE(time, lastTime) << "finishing order";
        lastTime = time;
        EXPECT_TRUE(std::regex_match(c["time_text"].get<std::string>(), clock)) << c["time_text"];
        ASSERT_EQ(c["lap_times"].size(), 2u);
        const float lap1 = c["lap_times"][0], lap2 = c["lap_times"][1];
        EXPECT_NEAR(lap1 + lap2, time, 0.2f);
        EXPECT_FLOAT_EQ(c["best_lap"].get<float>(), std::min(lap1, lap2));
        EXPECT_TRUE(c["respawns"].is_number_integer());
    }
    EXPECT_EQ(slots, (std::set<int>{0, 1, 2}));
}

TEST_F(RaceCommand, RepeatRunsConsecutiveSeedsAndSummarises) {
    const Result j = race("--track Track02 --players 0 --cars 2 --laps 1 --seed 11 --repeat 2 --json");
    ASSERT_EQ(j.status, 0) << j.err;
    const nlohmann::json doc = nlohmann::json::parse(j.out);
    ASSERT_EQ(doc["races"].size(), 2u);
    EXPECT_EQ(doc["races"][0]["seed"], 11);
    EXPECT_EQ(doc["races"][1]["seed"], 12);
    const auto& s = doc["summary"];
    EXPECT_EQ(s["races"], 2);
    double share = 0;
    for (const auto& [slot, v] : s["win_share_by_slot"].items()) share += v.get<double>();
    EXPECT_DOUBLE_EQ(share, 1.0) << s.dump();
    EXPECT_DOUBLE_EQ(s["ai_win_share_by_difficulty"]["Medium"].get<double>(), 1.0) << "every slot is AI";
    EXPECT_GT(s["mean_lap_time"].get<double>(), 0);
    EXPECT_TRUE(s["respawns_per_race"].is_number());

    const Result text = race("--track Track02 --players 0 --cars 2 --laps 1 --seed 11 --repeat 2");
    ASSERT_EQ(text.status, 0) << text.err;
    for (const char* line : {"seed 11", "seed 12", "2 races", "win share by slot:", "mean lap time", "respawns per race"})
        EXPECT_NE(text.out.find(line), std::string::npos) << line << " in\n" << text.out;
}
