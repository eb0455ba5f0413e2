// A championship started from the main menu through the executable, headless, with the
// autopilot at the wheel: the mode, the car page, page 11, a locked slot refused, the start
// confirmation, the press-any-key page and the first track raced to the championship results.
#include <gtest/gtest.h>

#include "app/menu_run.h"

using vexa_test::MenuRun;

namespace {

const std::string kPage = "Canvas_MainMenu/Page_Championship";

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(ChampionshipMenuFlow, PageElevenStartsTheFirstChampionshipThroughTheKeyPage) {
    if (!std::getenv("VEXA_EXE")) GTEST_SKIP() << "VEXA_EXE is not set";
    MenuRun run("championship");
    const std::string script = "until scene Menu 5\n"
                               "until active Canvas_MainMenu/Page_Start 2\n"
                               "click Canvas_MainMenu/Page_Start/btn_Solo\n"
                               "until active Canvas_MainMenu/Page_Mode 2\n"
                               "click Canvas_MainMenu/Page_Mode/btn_Championship\n"
                               "until active Canvas_MainMenu/Page_CarSelection 2\n"
                               "click Canvas_MainMenu/Page_CarSelection/btn_ValidateChampionship\n"
                               "until active " + kPage + " 2\n"
                               "click " + kPage + "/Slot_02\n"
                               "click " + kPage + "/Slot_01\n"
                               "until active " + kPage + "/Grp_YesNo_Start 2\n"
                               "click " + kPage + "/Grp_YesNo_Start/btn_Validate\n"
                               "until active " + kPage + "/Transition 2\n"
                               "down Space\n"
                               "until active Canvas_MainMenu/Page_Loading 2\n"
                               "up Space\n"
                               "until scene Track01 10\n"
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

} // namespace
