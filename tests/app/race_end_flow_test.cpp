// The end of a race through the executable, headless with the autopilot at the wheel: an Arcade
// race's finish page and results, a time trial's name entry, the stored record and the menu's
// best-times table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/menu_run.h"
#include "race/best_times.h"

using vexa_test::MenuRun;

namespace {

// Plays whole races in the real executable by handing MenuRun a script of until, click, down and
// up lines, then checks what the run left behind: the open page, the texts, the selected button
// and the stored preferences. A test first asserts that the run ended with status 0, since nothing
// read afterwards means much without it. The time trial makes two runs on one MenuRun: the first
// stores a record, and the second opens the menu and has to list it. The path constants below end
// in a slash so that a child's name can be appended directly.
constexpr const char* kMenu = "Canvas_MainMenu";
constexpr const char* kRows = "Canvas_MainMenu/Page_06/Results/Panel/Content/";
constexpr const char* kEntry = "Canvas_MainMenu/Page_09/LeaderboardSystem/";
constexpr const char* kTable = "Canvas_MainMenu/Page_BestTimes/LeaderboardSystem/Table/Viewport/Content/Columns/";

// From the start of the menu to the track page of a time trial.
constexpr const char* kToTimeTrialTracks = "until scene Menu 5\n"
                                           "until active Canvas_MainMenu/Page_Start 2\n"
                                           "click Canvas_MainMenu/Page_Start/btn_Solo\n"
                                           "until active Canvas_MainMenu/Page_Mode 2\n"
                                           "click Canvas_MainMenu/Page_Mode/btn_TimeTrial\n"
                                           "until active Canvas_MainMenu/Page_CarSelection 2\n"
                                           "click Canvas_MainMenu/Page_CarSelection/btn_ValidateArcadeTrial\n"
                                           "until active Canvas_MainMenu/Page_TrackSelection 2\n";

class RaceEndFlow : public ::testing::Test {
protected:
    void SetUp() override {
        // A skip in SetUp also keeps the test body from running, so without the variable no test
        // here tries to start the executable.
        if (!std::getenv("VEXA_EXE")) GTEST_SKIP() << "VEXA_EXE is not set";
    }
};

// "1:23:500" or "45:200" in ms.
int clockMs(const std::string& t) {
    // Splits at the colons and counts from the right: "1:23:500" gives 1, 23, 500 and so 60000 +
    // 23000 + 500 = 83500, while "45:200" gives 45200. The text needs at least one colon, because
    // the seconds are read from the last part but one. A piece that doesn't start with a number
    // makes stoi throw.
    std::vector<int> parts;
    size_t from = 0;
    for (size_t c = t.find(':'); c != std::string::npos; c = t.find(':', from)) {
        parts.push_back(std::stoi(t.substr(from, c - from)));
        from = c + 1;
    }
    // The last piece has no colon after it, so the loop leaves it for here.
    parts.push_back(std::stoi(t.substr(from)));
    const int minutes = parts.size() == 3 ? parts[0] : 0;
    return minutes * 60000 + parts[parts.size() - 2] * 1000 + parts.back();
}

TEST_F(RaceEndFlow, AnArcadeRaceEndsOnTheFinishPageThenTheResultsWithOneRowPerCarInFinishingOrder) {
    MenuRun run("arcade_end");
    // Waiting for row 4 as the last step means all four rows can be read once the run ends.
    const std::string script = std::string("until active Canvas_MainMenu/Page_10 400\n") +
                               "until active Canvas_MainMenu/Page_06 5\n" + "until active " + kRows + "4 300\n";
    const auto r = run.run(script, 15000, {"--scene", "Track01", "--autopilot"});
    ASSERT_EQ(r.status, 0) << r.output;
    // The list has to match exactly, so the finish page must have closed by the time the results
    // are up.
    EXPECT_EQ(run.pages(kMenu), std::vector<std::string>{"Canvas_MainMenu/Page_06"});
    EXPECT_EQ(run.selected(), "Canvas_MainMenu/Page_06/Results/Buttons/btn_Restart");
    std::vector<std::string> labels;
    // Starts below zero so that the first row passes with any time; equal times in neighbouring
    // rows pass too.
    int previous = -1;
    for (int row = 1; row <= 4; ++row) {
        const std::string path = kRows + std::to_string(row) + "/";
        EXPECT_EQ(run.textOf(path + "Pos"), std::to_string(row));
        labels.push_back(run.textOf(path + "Label"));
        const int ms = clockMs(run.textOf(path + "Time"));
        EXPECT_GE(ms, previous) << "row " << row << " is in finishing order";
        previous = ms;
    }
    // A path with no object behind it reads as "(none)", so a fifth row would fail here.
    EXPECT_EQ(run.textOf(std::string(kRows) + "5/Pos"), "(none)") << "one row per car";
    // Who finishes where is left open, so the labels are compared sorted: each of the four must
    // appear exactly once, and a car listed twice would fail.
    std::vector<std::string> sorted = labels;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::string>{"CPU  2", "CPU  3", "CPU  4", "P1"}));

    // By the keys alone: left from Restart is the main-menu button, which leads to the menu's track page.
    const auto back = run.run(script + "down LeftArrow\nup LeftArrow\ndown Return\nup Return\nuntil scene Menu 5\n"
                                       "until active Canvas_MainMenu/Page_TrackSelection 3\n",
                              15000, {"--scene", "Track01", "--autopilot"});
    // The keys were appended to the same script, so this run drove the whole race again before
    // pressing them.
    ASSERT_EQ(back.status, 0) << back.output;
    EXPECT_EQ(run.pages(kMenu), std::vector<std::string>{"Canvas_MainMenu/Page_TrackSelection"});
}

TEST_F(RaceEndFlow, ATimeTrialEndsOnTheNameEntryAndTheValidatedNameIsStoredAndListed) {
    MenuRun run("time_trial_end");
    // Held as a std::string because "click " + entry doesn't compile with two plain character
    // pointers.
    const std::string entry = kEntry;
    const std::string script = std::string(kToTimeTrialTracks) +
                               "click Canvas_MainMenu/Page_TrackSelection/btn_Play\n"
                               "until scene Track01 10\n"
                               "until active Canvas_MainMenu/Page_10 400\n"
                               "until active Canvas_MainMenu/Page_09 5\n" +
                               // The wheel marks E at the start: four back is A, one on is B.
                               std::string("click ") + entry + "Panel/btn_Last\n" + "click " + entry + "Panel/btn_Last\n" +
                               "click " + entry + "Panel/btn_Last\n" + "click " + entry + "Panel/btn_Last\n" +
                               "click " + entry + "Panel/btn_AddLetter\n" + "click " + entry + "Panel/btn_Next\n" +
                               "click " + entry + "Panel/btn_AddLetter\n" + "click " + entry + "Panel/btn_Validate\n";
    auto r = run.run(script, 12000, {"--autopilot"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(run.scene(), "Track01");
    EXPECT_EQ(run.pages(kMenu), std::vector<std::string>{"Canvas_MainMenu/Page_09"});
    // The time is taken from the store instead of being written down here, so a change in the
    // driving doesn't break the test. Every later expectation is built from it.
    const int ms = run.store().getInt("CurrentScore");
    ASSERT_GT(ms, 0);
    EXPECT_EQ(run.textOf(entry + "Panel/Score"), vexa_game::formatBestTime(ms)) << "the time is shown";
    EXPECT_EQ(run.textOf(entry + "Panel/Name"), "AB");
    const std::string lead = run.store().getString("Track01_Lead");
    // The time stands in the record twice: 83500 ms would give "AB,83500,,83500,".
    const std::string record = "AB," + std::to_string(ms) + ",," + std::to_string(ms) + ",";
    // Without this check a shorter text would make the unsigned subtraction below wrap, and substr
    // would throw.
    ASSERT_GE(lead.size(), record.size());
    EXPECT_EQ(lead.substr(lead.size() - record.size()), record) << "appended: " << lead;
    EXPECT_EQ(run.store().getString("LastTimeTrialPlayer"), "AB");

    // Back in the menu the track's table lists the new time in its place, fastest first.
    r = run.run(std::string(kToTimeTrialTracks) + "click Canvas_MainMenu/Page_TrackSelection/btn_BestTimes\n"
                "until active Canvas_MainMenu/Page_BestTimes 2\n",
                600);
    ASSERT_EQ(r.status, 0) << r.output;
    // The expected order comes from sortedBestTimes, so the test pins that the table agrees with
    // that function, not how the function sorts.
    const auto records = vexa_game::sortedBestTimes(lead);
    std::string names, times;
    for (const auto& rec : records) {
        // One text object holds a whole column, with each entry in its own colour tag and the line
        // break inside the tag.
        names += "<color=#FFFFFFFF>" + rec.name + "\n</color>";
        times += "<color=#FFFFFFFF>" + vexa_game::formatBestTime(rec.total) + "\n</color>";
    }
    EXPECT_GT(records.size(), 1u) << "the menu's default records are there too";
    EXPECT_EQ(run.textOf(std::string(kTable) + "Name"), names);
    EXPECT_EQ(run.textOf(std::string(kTable) + "Score"), times);
    // The end of the tag before the name and the line break after it make this match the whole
    // name, so "CAB" or "ABC" would not do.
    EXPECT_NE(names.find(">AB\n"), std::string::npos);
}

} // namespace
