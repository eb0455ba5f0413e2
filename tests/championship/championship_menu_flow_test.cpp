// A championship started from the main menu through the executable, headless, with the
// autopilot at the wheel: the mode, the car page, page 11, a locked slot refused, the start
// confirmation, the press-any-key page and the first track raced to the championship results.
#include <gtest/gtest.h>

#include "app/menu_run.h"
#include "championship/championship_page_script.h"

using vexa_test::MenuRun;

namespace {

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// From the first menu page through Solo, Championship and the car page to page 11, then the
// first championship chosen up to its first track.
std::string toTheFirstTrack() {
    return "until scene Menu 5\n"
           "until active Canvas_MainMenu/Page_Start 2\n"
           "click Canvas_MainMenu/Page_Start/btn_Solo\n"
           "until active Canvas_MainMenu/Page_Mode 2\n"
           "click Canvas_MainMenu/Page_Mode/btn_Championship\n"
           "until active Canvas_MainMenu/Page_CarSelection 2\n"
           "click Canvas_MainMenu/Page_CarSelection/btn_ValidateChampionship\n"
           "until active " + champ_test::kChampionshipPage + " 2\n" +
           champ_test::chooseFirstChampionshipScript(10);
}

TEST(ChampionshipMenuFlow, PageElevenStartsTheFirstChampionshipThroughTheKeyPage) {
    if (!std::getenv("VEXA_EXE")) GTEST_SKIP() << "VEXA_EXE is not set";
    MenuRun run("championship");
    const std::string script = toTheFirstTrack() +
                               "until active Canvas_MainMenu/Page_12 400\n";
    const auto r = run.run(script, 30000, {"--autopilot"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(has(r.output, "Championship can't be played")) << r.output;
    EXPECT_TRUE(has(r.output, "Championship can be played")) << r.output;
    EXPECT_TRUE(has(r.output, "Race settings: mode Championship")) << r.output;
    EXPECT_EQ(run.scene(), "Track01");
    vexa::PrefStore store = run.store();
    EXPECT_EQ(store.getString("Which_GameMode"), "Championship");
    EXPECT_EQ(store.getString("chamionnshipState"), "True,False,False,False,False,");
    EXPECT_EQ(store.getInt("DifficultyChoise", -1), 0) << "the first track's own difficulty";
}

// After a track's race: the standings asked for once the stamp has landed, then, between
// tracks, the next-track button and a key on the press-any-key page up to the next track.
std::string standingsThenNext(const std::string& nextTrack) {
    const std::string board = "Canvas_MainMenu/Page_12/Result_Championship/Buttons/";
    std::string s = "until active Canvas_MainMenu/Page_12 400\n"
                    "wait 3\n"
                    "click " + board + "grp_NextPage/btn_NextPage\n";
    if (nextTrack.empty()) return s + "until active " + board + "grp_Restart 2\n";
    return s + "until active " + board + "grp_NextTrack 2\n"
               "click " + board + "grp_NextTrack/btn_NextTrack\n"
               "until active Canvas_MainMenu/Page_13 2\n"
               "down Space\n"
               "until active Canvas_MainMenu/Page_14 2\n"
               "up Space\n"
               "until scene " + nextTrack + " 10\n";
}

TEST(ChampionshipMenuFlow, TheFirstChampionshipRacedThroughAllItsTracksToTheFinalResult) {
    if (!std::getenv("VEXA_EXE")) GTEST_SKIP() << "VEXA_EXE is not set";
    MenuRun run("championship_all");
    const std::string script = toTheFirstTrack() + standingsThenNext("Track02") +
                               standingsThenNext("Track03") + standingsThenNext("");
    const auto r = run.run(script, 60000, {"--autopilot"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(run.scene(), "Track03");
    EXPECT_EQ(run.textOf("Canvas_MainMenu/Page_12/Result_Championship/Title"), "Final Result");
    vexa::PrefStore store = run.store();
    const bool won = has(r.output, "New Championship Available");
    EXPECT_TRUE(won || has(r.output, "New Championship not Available")) << r.output;
    EXPECT_EQ(store.getString("chamionnshipState"), won ? "True,True,False,False,False," : "True,False,False,False,False,");
    EXPECT_EQ(store.hasKey("Track07_Lock"), won) << "a won championship unlocks the next one's tracks";
}

} // namespace
