// The racing menus through the executable, headless: the title card, the first start on an empty
// store, a whole menu -> race -> menu flow driven by a script with the autopilot at the wheel,
// and the online lobby.
#include <gtest/gtest.h>

#include "app/menu_run.h"

using vexa_test::MenuRun;

namespace {

constexpr const char* kMenu = "Canvas_MainMenu";

bool has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A key or pad button pressed and let go, with a frame free on each side so the next press is a
// press of its own.
std::string tap(const std::string& key) {
    const bool pad = key.rfind("Joystick", 0) == 0;
    return (pad ? "button " + key + " down" : "down " + key) + "\nwait 0.05\n" +
           (pad ? "button " + key + " up" : "up " + key) + "\nwait 0.05\n";
}
std::string dpad(int axis, int value) {
    return "axis Joystick1Axis" + std::to_string(axis) + " " + std::to_string(value) +
           "\nwait 0.05\naxis Joystick1Axis" + std::to_string(axis) + " 0\nwait 0.05\n";
}
std::string until(const std::string& page) { return "until active Canvas_MainMenu/" + page + " 2\n"; }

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

TEST_F(MenuFlow, APadAloneGoesThroughThePagesAndBackGoesOnePageBackEverywhere) {
    MenuRun run("pad");
    const std::string A = "Joystick1Button16", B = "Joystick1Button17";
    // Down the start page to Two players, then right along the modes to Time trial: the d-pad
    // moves one widget per press and A presses what is selected.
    std::string script = "pad connect 1 \"Test Pad\"\nuntil scene Menu 5\n" + until("Page_Start") + "wait 0.1\n" +
                         dpad(8, -1) + tap(A) + until("Page_Mode") + dpad(7, 1) + tap(A) + until("Page_CarSelection");
    // Then every page goes back one page, by Escape or by B.
    script += "click Canvas_MainMenu/Page_CarSelection/btn_ValidateArcadeTrial\n" + until("Page_TrackSelection") +
              "click Canvas_MainMenu/Page_TrackSelection/btn_BestTimes\n" + until("Page_BestTimes") + tap("Escape") +
              until("Page_TrackSelection") + tap(B) + until("Page_CarSelection") + tap("Escape") + until("Page_Mode") +
              tap(B) + until("Page_Start") + "click Canvas_MainMenu/Page_Start/btn_Controls\n" +
              until("Page_InputSettings") + tap("Escape") + until("Page_Start");
    const auto r = run.run(script, 900);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(run.pages(kMenu), std::vector<std::string>{"Canvas_MainMenu/Page_Start"});
    EXPECT_EQ(run.selected(), "Canvas_MainMenu/Page_Start/btn_Controls") << "back where the player left the page";
    vexa::PrefStore store = run.store();
    EXPECT_EQ(store.getInt("HowManyPlayers"), 2);
    EXPECT_EQ(store.getString("Which_GameMode"), "TimeTrial");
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
