// `vexa-racer race` as a script calls it: the track list, wrong options, the
// JSON document and the repeat summary.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <sys/wait.h>

#include <nlohmann/json.hpp>

#include "platform/prefs/prefs_test_util.h"

namespace {

namespace fs = std::filesystem;

// One finished call of the executable. The two streams are kept apart so that a test can ask for
// an empty stdout beside a message on stderr; status stays -1 when nothing was started.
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
    // The counter gives each call its own stderr file and its own preferences file, so no race
    // starts from what an earlier call stored. The championship test relies on this when it
    // expects two calls to give the same document.
    static int calls = 0;
    const fs::path errFile = dir / ("err_" + std::to_string(++calls) + ".txt");
    const fs::path prefs = dir / ("prefs_" + std::to_string(calls) + ".sqlite");
    // popen hands back stdout alone, so stderr goes to a file. The line is parsed by a shell,
    // which splits args at its spaces; a path inside args must therefore hold no spaces.
    const std::string cmd = std::string(exe) + " race --prefs " + prefs.string() + " " + args + " 2>" + errFile.string();
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    // The output is read to its end before this wait: closing the pipe early could stop a child
    // that is still writing. A process that did not exit normally gives -1, which matches neither
    // the 0 nor the 2 that the tests expect.
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    // Opened only after pclose, when the child has ended and its messages are complete.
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

// The order matters as well as the names: the listing test joins these into the exact text it
// expects.
const std::vector<std::string> kTracks = {"Track01", "Track02", "Track03", "Track04", "Track05", "Track06",
                                          "Track07", "Track08", "Track09", "Track10", "Track11", "Track12"};

} // namespace

// A copy of the shipped assets that a case may damage.
class DamagedAssets {
public:
    // The whole tree is copied, so every file a case leaves alone is still the shipped one and the
    // error can only come from the damage. The shipped assets themselves are never written to.
    DamagedAssets() { fs::copy(fs::path(VEXA_SOURCE_DIR) / "assets", dir_ / "assets", fs::copy_options::recursive); }
    fs::path root() const { return dir_ / "assets"; }
    nlohmann::json read(const std::string& file) const {
        std::ifstream in(root() / file);
        return nlohmann::json::parse(in);
    }
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // on disk before the race reads it. Any earlier content is replaced.
    void writeText(const std::string& file, const std::string& text) const { std::ofstream(root() / file) << text; }
    void write(const std::string& file, const nlohmann::json& j) const { writeText(file, j.dump(1)); }
    // Every car template at once, whichever the race draws.
    void editCars(const std::function<void(nlohmann::json& controller, nlohmann::json& body)>& edit) const {
        for (const auto& entry : fs::directory_iterator(root() / "cars")) {
            const std::string file = "cars/" + entry.path().filename().string();
            nlohmann::json car = read(file);
            // Both pointers lead into car, so the edit changes the document that is written just
            // after. A template must hold both components, because both are dereferenced; adding
            // or removing components during the edit would leave the pointers dangling.
            nlohmann::json *controller = nullptr, *body = nullptr;
            for (auto& c : car["components"]) {
                if (c["type"] == "CarController") controller = &c;
                if (c["type"] == "Rigidbody") body = &c;
            }
            edit(*controller, *body);
            write(file, car);
        }
    }

private:
    vexa::test::TempDir dir_;
};

// Broken content gives one line naming the file and the place, and status 2; never a signal.
TEST_F(RaceCommand, BadContentIsAnErrorNamingTheFileAndThePlace) {
    // One way to break the content: the damage is done to a fresh copy, and each of the mentions
    // must turn up in the error line.
    struct Case {
        const char* what;
        std::function<void(const DamagedAssets&)> damage;
        std::vector<std::string> mentions;
    };
    // Builds a damage function that overrides one value in the scene's "set" table. Key and value
    // are captured by copy, since the function runs later, in the loop over the cases.
    const auto setTrack01 = [](const char* key, nlohmann::json value) {
        return [key, value](const DamagedAssets& a) {
            nlohmann::json scene = a.read("scenes/track01.json");
            scene["set"][key] = value;
            a.write("scenes/track01.json", scene);
        };
    };
    const auto trackPath = [](const char* path) {
        return [path](const DamagedAssets& a) {
            nlohmann::json scene = a.read("scenes/track01.json");
            scene["track"] = path;
            a.write("scenes/track01.json", scene);
        };
    };
    const Case cases[] = {
        {"no laps", setTrack01("StartLine_lapCounter:LapCounter.lapNumber", 0),
         {"scenes/track01.json", "lapNumber", "1 or more"}},
        {"negative laps", setTrack01("StartLine_lapCounter:LapCounter.lapNumber", -3), {"lapNumber", "1 or more"}},
        {"huge number",
         [](const DamagedAssets& a) {
             a.writeText("scenes/track01.json", R"({"template": "scenes/race_template.json", "track": "tracks/track01.json",
                 "set": {"StartLine_lapCounter:LapCounter.Money": 1e400}})");
         },
         {"scenes/track01.json", "line 2, column", "a number a double can hold"}},
        {"duplicate key",
         [](const DamagedAssets& a) {
             // Also written as text: a JSON object in memory keeps one value per key, so the
             // second "track" would be lost before it reached the file.
             a.writeText("scenes/track01.json", R"({"template": "scenes/race_template.json", "track": "tracks/track01.json",
                 "track": "tracks/track02.json"})");
         },
         {"scenes/track01.json", "/track", "appears twice"}},
        {"absolute track", trackPath("/etc/hostname"), {"scenes/track01.json", "/track", "inside the assets folder"}},
        {"track above the folder", trackPath("../../../etc/passwd"), {"/track", "inside the assets folder"}},
        {"scene outside",
         [](const DamagedAssets& a) {
             nlohmann::json build = a.read("build.json");
             // The second entry is damaged, so the message must carry the index 1 in
             // /scenes/1/file and not just name the list.
             build["scenes"][1]["file"] = "/etc/hostname";
             a.write("build.json", build);
         },
         {"build.json", "/scenes/1/file", "inside the assets folder"}},
        {"empty build list", [](const DamagedAssets& a) { a.writeText("build.json", R"({"scenes": []})"); },
         {"build.json", "/scenes", "at least one scene"}},
        {"massless cars", [](const DamagedAssets& a) { a.editCars([](auto&, auto& body) { body["mass"] = 0; }); },
         {"cars/car_", "mass", "above 0"}},
        {"negative mass", [](const DamagedAssets& a) { a.editCars([](auto&, auto& body) { body["mass"] = -1; }); },
         {"mass", "above 0"}},
        {"no acceleration",
         [](const DamagedAssets& a) {
             a.editCars([](auto& controller, auto&) { controller["curveAcceleration"] = nlohmann::json::array(); });
         },
         {"curveAcceleration", "at least one key"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A new copy for each case keeps the damages from piling up; with a shared one, the first
        // broken file would go on causing the error in every later case.
        const DamagedAssets assets;
        c.damage(assets);
        const Result r = race("--track Track01 --players 0 --cars 2 --laps 1 --assets " + assets.root().string());
        EXPECT_EQ(r.status, 2) << r.err;
        // Exactly one newline means one whole line: neither a silent failure nor a second message
        // following from the first.
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        for (const auto& m : c.mentions) EXPECT_NE(r.err.find(m), std::string::npos) << m << " in " << r.err;
    }
}

// Two managers in a race scene: the second destroys itself and the race runs on the first.
TEST_F(RaceCommand, ASecondGameManagerLeavesTheRaceWhole) {
    // The copy is tried at both ends of the object list, so the result cannot depend on which of
    // the two managers is created first.
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first ? "the copy first" : "the copy last");
        const DamagedAssets assets;
        nlohmann::json scene = assets.read("scenes/race_template.json");
        auto& objects = scene["objects"];
        // A value and not a reference, because the insert below may move the array's elements
        // while the copy is being read.
        nlohmann::json copy = objects[0];
        ASSERT_EQ(copy["name"], "Game_Manager");
        objects.insert(first ? objects.begin() : objects.end(), copy);
        assets.write("scenes/race_template.json", scene);
        const Result r = race("--track Track01 --players 0 --cars 2 --laps 1 --json --assets " + assets.root().string());
        ASSERT_EQ(r.status, 0) << r.err;
        const nlohmann::json j = nlohmann::json::parse(r.out);
        EXPECT_FALSE(j["stopped_at_time_limit"].get<bool>());
        // A finish for every car shows that the remaining manager carried the race to its end; a
        // status of 0 alone would not, as a race cut off at the time limit also returns 0.
        for (const auto& car : j["cars"]) EXPECT_TRUE(car["finished"].get<bool>()) << car.dump();
    }
}

// Five seconds are too few for a lap, so the limit ends the race. That is still a success with a
// status of 0: the JSON flag tells a script, and the line on stderr tells a person without
// spoiling the document on stdout.
TEST_F(RaceCommand, ARaceStoppedAtTheTimeLimitSaysSo) {
    const Result r = race("--track Track01 --players 0 --cars 2 --laps 1 --time-limit 5 --json");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(nlohmann::json::parse(r.out)["stopped_at_time_limit"].get<bool>());
    const size_t said = r.err.find("stopped at the time limit");
    ASSERT_NE(said, std::string::npos) << r.err;
    // The search goes on one character after the first hit, so a second notice anywhere later
    // would be found.
    EXPECT_EQ(r.err.find("stopped at the time limit", said + 1), std::string::npos) << "once: " << r.err;
}

// The whole output is compared, so a heading, a missing final newline or a changed order fails as
// surely as a missing track.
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
    // The cases sit on the edges of what is allowed: 0 laps where 1 is the least, 21 cars where 20
    // is the most. inf and nan are numbers to many parsers and need a refusal of their own. One
    // case passes a readable file that is not an input script, so the error must come from its
    // first line. The empty case leaves out --track altogether.
    const Case cases[] = {
        {"--track Nowhere", {"--track", "Nowhere", "Track01, Track02, Track03, Track04, Track05, Track06, Track07"}},
        {"--track Track01 --mode Drift", {"--mode", "Drift", "Arcade, TimeTrial, Championship"}},
        {"--track Track01 --difficulty Hard", {"--difficulty", "Hard", "Easy, Medium, Expert"}},
        {"--track Track01 --laps 0", {"--laps", "0", "1 or more"}},
        {"--track Track01 --laps -2", {"--laps", "-2", "1 or more"}},
        {"--track Track01 --cars 21", {"--cars", "21", "2 to 20"}},
        {"--track Track01 --players 3", {"--players", "3", "0, 1, 2"}},
        {"--track Track01 --repeat 0", {"--repeat", "0", "1 or more"}},
        {"--track Track01 --time-limit inf", {"--time-limit", "inf", "finite"}},
        {"--track Track01 --time-limit nan", {"--time-limit", "nan", "finite"}},
        {"--track Track01 --time-limit -1", {"--time-limit", "-1", "above 0"}},
        {"--track Track01 --time-limit 0", {"--time-limit", "0", "above 0"}},
        {"--track Track01 --time-limit 1e400", {"--time-limit", "1e400"}},
        {"--track Track01 --script /nonexistent/drive.txt", {"/nonexistent/drive.txt", "a readable file"}},
        {"--track Track01 --script " VEXA_SOURCE_DIR "/assets/build.json", {"build.json", "line 1", "a command"}},
        {"", {"--track"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const Result r = race(c.args);
        EXPECT_EQ(r.status, 2);
        // Nothing may reach stdout on an error, or a calling program could take part of a result
        // for a whole one.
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
    // Whole seconds take two digits and the fraction three, with an optional part in front: 05:250
    // and 1:05:250 match, 5:250 does not.
    const std::regex clock(R"((\d+:)?\d\d:\d\d\d)");
    // Collects the slots in whatever order the cars finish. Three cars and three different slots
    // at the end mean that none is listed twice.
    std::set<int> slots;
    float lastTime = 0;
    for (size_t i = 0; i < 3; ++i) {
        const auto& c = j["cars"][i];
        SCOPED_TRACE(c.dump());
        EXPECT_EQ(c["position"], i + 1);
        slots.insert(c["slot"].get<int>());
        // With one player, slot 0 is the player and the others are AI, numbered from 1 by slot:
        // slot 2 is "AI 3", whatever its finishing position.
        EXPECT_EQ(c["label"], c["slot"] == 0 ? "Player 1" : "AI " + std::to_string(c["slot"].get<int>() + 1));
        EXPECT_TRUE(c["car"].is_string() && !c["car"].get<std::string>().empty());
        ASSERT_TRUE(c["finished"].get<bool>());
        const float time = c["time"].get<float>();
        // Equal times are allowed, so two cars that finish together do not fail the order.
        EXPECT_GE(time, lastTime) << "finishing order";
        lastTime = time;
        EXPECT_TRUE(std::regex_match(c["time_text"].get<std::string>(), clock)) << c["time_text"];
        ASSERT_EQ(c["lap_times"].size(), 2u);
        const float lap1 = c["lap_times"][0], lap2 = c["lap_times"][1];
        // The laps need only add up to the race time within 0.2 s, whereas the best lap is one of
        // the two laps itself and has to match it.
        EXPECT_NEAR(lap1 + lap2, time, 0.2f);
        EXPECT_FLOAT_EQ(c["best_lap"].get<float>(), std::min(lap1, lap2));
        EXPECT_TRUE(c["respawns"].is_number_integer());
        EXPECT_GE(c["wrong_way_longest"].get<float>(), 0.f);
        EXPECT_GE(c["wrong_way_over_3s"].get<int>(), 0);
    }
    EXPECT_EQ(slots, (std::set<int>{0, 1, 2}));
}

TEST_F(RaceCommand, RepeatRunsConsecutiveSeedsAndSummarises) {
    // Seeds count up from the given one, so --seed 11 with two repeats races 11 and 12, and either
    // race can be run again alone by its seed.
    const Result j = race("--track Track02 --players 0 --cars 2 --laps 1 --seed 11 --repeat 2 --json");
    ASSERT_EQ(j.status, 0) << j.err;
    const nlohmann::json doc = nlohmann::json::parse(j.out);
    ASSERT_EQ(doc["races"].size(), 2u);
    EXPECT_EQ(doc["races"][0]["seed"], 11);
    EXPECT_EQ(doc["races"][1]["seed"], 12);
    const auto& s = doc["summary"];
    EXPECT_EQ(s["races"], 2);
    // Each race has one winner, so the shares add up to 1 whoever wins: 0.5 and 0.5 if the slots
    // win one race each, or 1.0 for a slot that wins both.
    double share = 0;
    for (const auto& [slot, v] : s["win_share_by_slot"].items()) share += v.get<double>();
    EXPECT_DOUBLE_EQ(share, 1.0) << s.dump();
    // No --difficulty is given, so this also fixes Medium as the level of a plain race. With no
    // players, every win counts for the AI.
    EXPECT_DOUBLE_EQ(s["ai_win_share_by_difficulty"]["Medium"].get<double>(), 1.0) << "every slot is AI";
    EXPECT_GT(s["mean_lap_time"].get<double>(), 0);
    EXPECT_TRUE(s["respawns_per_race"].is_number());

    // The same races without --json: the readable report has to carry both seeds and the same
    // kinds of summary figures.
    const Result text = race("--track Track02 --players 0 --cars 2 --laps 1 --seed 11 --repeat 2");
    ASSERT_EQ(text.status, 0) << text.err;
    for (const char* line : {"seed 11", "seed 12", "2 races", "win share by slot:", "mean lap time", "respawns per race"})
        EXPECT_NE(text.out.find(line), std::string::npos) << line << " in\n" << text.out;
}

TEST_F(RaceCommand, ConsoleLinesReachStandardErrorOnlyWithVerbose) {
    const std::string args = "--track Track01 --players 0 --cars 2 --laps 1"; // a race that finishes
    const Result quiet = race(args);
    ASSERT_EQ(quiet.status, 0) << quiet.err;
    EXPECT_EQ(quiet.err, "") << "without --verbose only problems go to standard error";
    // The same command with one option added, so the console lines can only come from --verbose.
    const Result verbose = race(args + " --verbose");
    ASSERT_EQ(verbose.status, 0) << verbose.err;
    EXPECT_NE(verbose.err.find("Race settings: "), std::string::npos) << verbose.err;
}

// The race points of every track and the running totals a championship document shows.
void expectPointsFollowPositions(const nlohmann::json& doc) {
    // Running totals by slot, carried from track to track; the standings after a track are
    // compared with the sum of its points and those of the tracks before it.
    std::map<int, int> totals;
    for (const auto& t : doc["tracks"]) {
        const auto& cars = t["race"]["cars"];
        const int n = static_cast<int>(cars.size());
        // A failed ASSERT leaves this helper only, and the calling test goes on. It must stop
        // here, as the loop below reads both lists by the same index.
        ASSERT_EQ(t["points"].size(), cars.size());
        for (size_t i = 0; i < cars.size(); ++i) {
            const auto& p = t["points"][i];
            EXPECT_EQ(p["slot"], cars[i]["slot"]);
            // With four cars the winner gets 4 + 1 - 1 = 4 points and the last car 4 + 1 - 4 = 1.
            EXPECT_EQ(p["points"].get<int>(), n + 1 - cars[i]["position"].get<int>()) << "N + 1 - p";
            totals[p["slot"].get<int>()] += p["points"].get<int>();
        }
        // Both start above any real total or slot, so the first row always passes. After it, a row
        // needs a smaller total, or the same total and a smaller slot: at 5 points each, slot 3
        // comes before slot 1.
        int last = 1 << 30, lastSlot = 1 << 30;
        for (const auto& row : t["standings"]) {
            const int slot = row["slot"], total = row["total"];
            EXPECT_EQ(total, totals[slot]) << "slot " << slot;
            EXPECT_TRUE(total < last || (total == last && slot < lastSlot)) << "best first, ties by the higher slot";
            last = total;
            lastSlot = slot;
        }
    }
}

TEST_F(RaceCommand, AChampionshipRacesEveryTrackWithPointsAndTheUnlockDecision) {
    const std::string args = "--championship 0 --players 0 --seed 1 --json";
    const Result first = race(args);
    ASSERT_EQ(first.status, 0) << first.err;
    nlohmann::json a = nlohmann::json::parse(first.out);
    EXPECT_EQ(a["championship"], 0);
    EXPECT_EQ(a["name"], "Rookie Cup");
    ASSERT_EQ(a["tracks"].size(), 3u);
    EXPECT_EQ(a["track_count"], 3);
    const char* scenes[] = {"Track01", "Track02", "Track03"};
    const char* levels[] = {"Easy", "Easy", "Medium"};  // each track's own
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(a["tracks"][k]["race"]["track"], scenes[k]);
        EXPECT_EQ(a["tracks"][k]["race"]["mode"], "Championship");
        EXPECT_EQ(a["tracks"][k]["race"]["difficulty"], levels[k]);
    }
    EXPECT_TRUE(a["finished"].get<bool>());
    expectPointsFollowPositions(a);
    // Slot 0 is driven by the AI but stands for player 1 of a one-player store.
    const bool won = a["tracks"][2]["standings"][0]["slot"] == 0;
    // The test does not fix who wins. It takes the winner from the standings after the last track
    // and then demands that the decision, the message and the stored state all agree with it.
    EXPECT_EQ(a["unlock"], won ? "unlocked" : "not-won");
    EXPECT_EQ(a["message"], won ? "New Championship Available" : "New Championship not Available");
    // One flag per championship. The first is open from the start, and winning it opens only the
    // second.
    EXPECT_EQ(a["chamionnshipState"], won ? "True,True,False,False,False," : "True,False,False,False,False,");

    const Result second = race(args);
    ASSERT_EQ(second.status, 0) << second.err;
    nlohmann::json b = nlohmann::json::parse(second.out);
    // Real running time differs from run to run, so it is taken out of the document and out of
    // each race. All that remains, simulated times included, has to match exactly.
    for (nlohmann::json* doc : {&a, &b}) {
        doc->erase("wall_seconds");
        for (auto& t : (*doc)["tracks"]) t["race"].erase("wall_seconds");
    }
    EXPECT_EQ(a.dump(), b.dump()) << "the same standings on every run";
}

TEST_F(RaceCommand, AChampionshipPrintsEachTracksStandingsAndTheTable) {
    // One level for all: the Track02 heading below has to say Expert, although that track's own
    // level in this championship is Easy. --laps and --cars are given too, which keeps the three
    // races short.
    const Result r = race("--championship 0 --players 1 --cars 3 --laps 1 --seed 2 --difficulty Expert");
    ASSERT_EQ(r.status, 0) << r.err;
    for (const char* line : {"Rookie Cup - track 1/3", "Rookie Cup - track 3/3", "Track02 - Championship - 1 lap - Expert",
                             "Global Result after Track01", "Final Result after Track03", "Rank  Driver", "Player 1",
                             "unlock: ", "chamionnshipState: True,"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line << " in\n" << r.out;
}

TEST_F(RaceCommand, WrongChampionshipOptionsGiveOneLineAndStatusTwo) {
    // A championship brings its own tracks and is run once, so --track and --repeat are refused
    // beside it. The limits on players and cars still hold, and the numbers run from 0 to 4, one
    // for each flag in the stored state.
    const std::pair<const char*, std::vector<std::string>> cases[] = {
        {"--championship 9", {"--championship", "9", "0 to 4"}},
        {"--championship 0 --track Track01", {"--track", "--championship"}},
        {"--championship 0 --repeat 2", {"--repeat"}},
        {"--championship 0 --players 3", {"--players", "3"}},
        {"--championship 1 --cars 40", {"--cars", "40"}},
    };
    for (const auto& [args, mentions] : cases) {
        SCOPED_TRACE(args);
        const Result r = race(args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
        for (const auto& m : mentions) EXPECT_NE(r.err.find(m), std::string::npos) << m << " in " << r.err;
    }
}
