// The car and track pages through the executable, headless: next car twice and next track, then
// Play, store what the race reads; the car page names its cars from the car table, the carousel
// names the track's setting, and the loading page comes before the track.
#include <gtest/gtest.h>

#include <set>

#include "app/menu_run.h"

using vexa_test::MenuRun;

namespace {

// The card's path is the shared start for its arrow, its name text and its speed text, so a
// renamed card needs changing here alone.
constexpr const char* kCard = "Canvas_MainMenu/Page_CarSelection/CarSelection/Cards/Card_P1";

// Two runs share one store. The first steps the car and the track but stops short of Play; the
// second touches neither arrow nor btn_NextScene, so it can reach Track02 with the chosen car only
// if the first run's choices were stored and read back.
TEST(MenuLooksFlow, TwoCarsOnAndOneTrackOnThenPlayStoresTheChoices) {
    MenuRun run("looks");
    const std::string arrow = std::string(kCard) + "/View_0/Buttons_Choose_Car_P1/Arrow_Right";
    const auto r = run.run("until scene Menu 5\n"
                           "click Canvas_MainMenu/Page_Start/btn_Solo\n"
                           "until active Canvas_MainMenu/Page_Mode 2\n"
                           "click Canvas_MainMenu/Page_Mode/btn_Arcade\n"
                           "until active Canvas_MainMenu/Page_CarSelection 2\n"
                           "click " + arrow + "\n"
                           "click " + arrow + "\n"
                           "click Canvas_MainMenu/Page_CarSelection/btn_ValidateArcadeTrial\n"
                           "until active Canvas_MainMenu/Page_TrackSelection 2\n"
                           "click Canvas_MainMenu/Page_TrackSelection/btn_NextScene\n"
                           "until active Canvas_MainMenu/Page_TrackSelection/TrackCarousel/S_CurrentScene 1\n",
                           300);
    ASSERT_EQ(r.status, 0) << r.output;
    // The carousel on Track02, a meadow circuit: its setting named in the player's language.
    const std::set<std::string> meadow = {"Meadow", "Çayır", "Mêrg", "Wiese"};
    EXPECT_TRUE(meadow.count(run.textOf("Canvas_MainMenu/Page_TrackSelection/TrackCarousel/SettingName")))
        << run.textOf("Canvas_MainMenu/Page_TrackSelection/TrackCarousel/SettingName");

    // A new process on the same store: it goes straight through the car and track pages, accepting
    // what they already show. Adding an arrow click here would hide a choice lost between the
    // runs.
    const auto play = run.run("until scene Menu 5\n"
                              "click Canvas_MainMenu/Page_Start/btn_Solo\n"
                              "until active Canvas_MainMenu/Page_Mode 2\n"
                              "click Canvas_MainMenu/Page_Mode/btn_Arcade\n"
                              "until active Canvas_MainMenu/Page_CarSelection 2\n"
                              "click Canvas_MainMenu/Page_CarSelection/btn_ValidateArcadeTrial\n"
                              "until active Canvas_MainMenu/Page_TrackSelection 2\n"
                              "click Canvas_MainMenu/Page_TrackSelection/btn_Play\n"
                              "until active Canvas_MainMenu/Page_Loading 2\n"
                              "until scene Track02 10\n",
                              900);
    ASSERT_EQ(play.status, 0) << play.output;
    vexa::PrefStore store = run.store();
    // Two presses from index 0 give 2, which goes with Car_02. The -1 default makes a missing key
    // fail instead of passing for a real index.
    EXPECT_EQ(store.getInt("Player_0_CarLastSelection", -1), 2);
    EXPECT_EQ(store.getString("Player_0_Car"), "Car_02");
    // Table indices count from 0 as well, so one step on from Track01 is 1, the Track02 that the
    // script waited for.
    EXPECT_EQ(store.getInt("LastTableLoaded", -1), 1);
    for (const char* track : {"Track01", "Track02", "Track03"})
        EXPECT_EQ(store.getString(std::string(track) + "_Lock"), "Unlocked") << track;
}

// One press of the right arrow key must step the car, from 0 to 1, without moving the selection
// off the Next button, so that the player can confirm at once.
TEST(MenuLooksFlow, TheCarPageNamesTheCarAndItsSpeedAndTheArrowKeysStep) {
    MenuRun run("looks_keys");
    const auto r = run.run("until scene Menu 5\n"
                           "click Canvas_MainMenu/Page_Start/btn_Solo\n"
                           "until active Canvas_MainMenu/Page_Mode 2\n"
                           "click Canvas_MainMenu/Page_Mode/btn_Arcade\n"
                           "until active Canvas_MainMenu/Page_CarSelection 2\n"
                           "down RightArrow\nwait 0.1\nup RightArrow\nwait 0.1\n",
                           200);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(run.textOf(std::string(kCard) + "/CarName_0"), "Pocket 1");
    // Only the number is looked for, which leaves the words or unit around it free to change.
    EXPECT_NE(run.textOf(std::string(kCard) + "/CarSpeed_0").find("4.2"), std::string::npos);
    EXPECT_EQ(run.selected(), "Canvas_MainMenu/Page_CarSelection/btn_ValidateArcadeTrial")
        << "the page's Next button, not an arrow, is selected";
    EXPECT_EQ(run.store().getInt("Player_0_CarLastSelection", -1), 1);
}

} // namespace
