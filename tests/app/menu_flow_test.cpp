// The racing menus through the executable, headless: the title card, the first start on an empty
// store, a whole menu -> race -> menu flow driven by a script with the autopilot at the wheel,
// and the online lobby.
#include <gtest/gtest.h>

#include "app/menu_run.h"

using vexa_test::MenuRun;

namespace {

constexpr const char* kMenu = "Canvas_MainMenu";

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

class MenuFlow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("VEXA_EXE")) GTEST_SKIP() << "VEXA_EXE is not set";
    }
};

TEST_F(MenuFlow, BootShowsTheTitleCardThenOpensTheMenuOnTheStartPage) {
    MenuRun run("boot");
    // 2 s of boot at 60 frames a second is 120 frames: at frame 60 the title card is up.
    auto r = run.run("", 60);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(run.scene(), "Boot");
    EXPECT_EQ(run.textOf("Canvas_TitleCard/Title"), "VEXA RACER");
    EXPECT_NE(run.textOf("Canvas_TitleCard/Subtitle"), "(none)");

    r = run.run("until scene Menu 3\n", 180);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(run.scene(), "Menu");
    EXPECT_EQ(run.pages(kMenu), std::vector<std::string>{"Canvas_MainMenu/Page_Start"});
    EXPECT_EQ(run.selected(), "Canvas_MainMenu/Page_Start/btn_Solo");
    EXPECT_TRUE(has(r.output, "Start On hub Menu")) << r.output;
    EXPECT_TRUE(has(r.output, "Start for the first Time")) << r.output;

    r = run.run("until scene Menu 3\n", 180);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(has(r.output, "Start On hub Menu")) << r.output;
    EXPECT_FALSE(has(r.output, "Start for the first Time")) << "only the very first start says so: " << r.output;
}

TEST_F(MenuFlow, MenuToRaceAndBackWithTheAutopilot) {
    MenuRun run("flow");
    const std::string script = R"(until scene Menu 5
until active Canvas_MainMenu/Page_Start 2
click Canvas_MainMenu/Page_Start/btn_Solo
until active Canvas_MainMenu/Page_Mode 2
click Canvas_MainMenu/Page_Mode/btn_Arcade
until active Canvas_MainMenu/Page_CarSelection 2
click Canvas_MainMenu/Page_CarSelection/btn_ValidateArcadeTrial
until active Canvas_MainMenu/Page_TrackSelection 2
click Canvas_MainMenu/Page_TrackSelection/btn_NextScene
click Canvas_MainMenu/Page_TrackSelection/btn_Play
until active Canvas_MainMenu/Page_Loading 2
until scene Track02 10
until active Canvas_MainMenu/Page_06 400
click Canvas_MainMenu/Page_06/Results/Buttons/btn_MainMenu
until scene Menu 5
)";
    const auto r = run.run(script, 20000, {"--autopilot"});
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(has(r.output, "Start On hub Menu")) << r.output;
    EXPECT_TRUE(has(r.output, "Start for the first Time")) << r.output;
    EXPECT_TRUE(has(r.output, "Race settings: mode Arcade, players 1,")) << r.output;
    // Back from an Arcade race: page 2 with Play selected.
    EXPECT_EQ(run.scene(), "Menu");
    EXPECT_EQ(run.pages(kMenu), std::vector<std::string>{"Canvas_MainMenu/Page_TrackSelection"});
    EXPECT_EQ(run.selected(), "Canvas_MainMenu/Page_TrackSelection/btn_Play");

    vexa::PrefStore store = run.store();
    EXPECT_EQ(store.getInt("HowManyPlayers"), 1);
    EXPECT_EQ(store.getString("Which_GameMode"), "Arcade");
    EXPECT_EQ(store.getInt("LastTableLoaded", -1), 1);
    EXPECT_EQ(store.getInt("WeAreOnTrack", -1), 0);
    // The default table: five records of name, time, an empty lap field and the time again.
    const std::string lead = store.getString("Track01_Lead");
    EXPECT_EQ(std::count(lead.begin(), lead.end(), ','), 20) << lead;
    EXPECT_TRUE(has(lead, ",,")) << lead;
    for (const char* track : {"Track01", "Track02", "Track03"})
        EXPECT_EQ(store.getString(std::string(track) + "_Lock"), "Unlocked") << track;
    EXPECT_FALSE(store.hasKey("Track04_Lock"));
}

TEST_F(MenuFlow, TheOnlineLobbySaysSoAndLeadsBack) {
    MenuRun run("lobby");
    const auto r = run.run(R"(until scene Menu 5
click Canvas_MainMenu/Page_Start/btn_Online
until scene Vexa_Lobby 3
until active Canvas_Lobby/Page_Lobby/btn_Back 1
)", 200);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(run.scene(), "Vexa_Lobby");
    EXPECT_EQ(run.selected(), "Canvas_Lobby/Page_Lobby/btn_Back");
    EXPECT_NE(run.textOf("Canvas_Lobby/Page_Lobby/Message"), "(none)");

    // Escape presses the page's back button as a click does.
    const auto back = run.run("until scene Vexa_Lobby 5\ndown Escape\nup Escape\nuntil scene Menu 3\n", 400,
                              {"--scene", "Vexa_Lobby"});
    ASSERT_EQ(back.status, 0) << back.output;
    EXPECT_EQ(run.scene(), "Menu");
    EXPECT_EQ(run.pages(kMenu), std::vector<std::string>{"Canvas_MainMenu/Page_Start"});
}

} // namespace
