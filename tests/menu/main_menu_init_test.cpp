// The main menu's opening: the first page and selection from "WeAreOnTrack" and the stored mode,
// the championship restarting, and the best-times display against the difficulty widgets.
#include <gtest/gtest.h>

#include "championship/championship_m.h"
#include "menu/main_menu_init.h"
#include "menu/menu_rig.h"

namespace vexa_game::test {
namespace {

// Opens the main menu with chosen stored values and checks the page, selection and widgets that
// result. The members build the pages, the event system and the candidate buttons; open() then
// writes the preferences, wires the component while it is under construction and finishes it, so
// that it starts with everything in place. Each case takes a new Opening because the start itself
// sets "WeAreOnTrack" to 0, which would change the next case.
struct Opening {
    // Has to stay first: members are initialised in the order of declaration, and the ones below
    // are built from it. The buttons need pages as well.
    MenuRig r;
    Menu_Manager& pages = r.pages(12, 0);
    vexa::EventSystem& events = r.eventSystem();
    MainMenuInit* init = nullptr;
    GameObject& case01 = r.button("btn_Play", &r.page(pages, 2)).gameObject();
    GameObject& case02 = r.button("btn_Solo", &r.page(pages, 0)).gameObject();
    GameObject& board = r.object("Leaderboard");
    GameObject& difficulty = r.object("Difficulty");

    // Opens the menu with the stored values; weAreOnTrack < 0 leaves the key absent.
    void open(int weAreOnTrack, const std::string& mode, bool withBoard = true) {
        if (weAreOnTrack >= 0) r.prefs().setInt("WeAreOnTrack", weAreOnTrack);
        r.prefs().setString("Which_GameMode", mode);
        GameObject& o = r.e.createObjectUnderConstruction("MainMenuInit", r.e.activeScene());
        init = &o.addComponent<MainMenuInit>();
        init->menuManager = &pages;
        init->eventSystem = &events;
        init->Case01_FirstSelectedGameObject = &case01;
        init->Case02_FirstSelectedGameObject = &case02;
        // Without a board the pointer keeps its default, which is how a scene lacking that widget
        // is imitated.
        if (withBoard) init->leaderboard = &board;
        init->difficulty_03 = &difficulty;
        r.e.finishConstruction(o);
        r.e.runFrames(2);
    }
};

TEST(MainMenuInit, ChoosesTheFirstPageFromWhereThePlayerComesFrom) {
    struct Case {
        const char* what;
        int weAreOnTrack;
        const char* mode;
        int page;
        const char* selected;  // nullptr: none
        bool hub;              // "Start On hub Menu"
        bool boardShown;
    };
    const Case cases[] = {
        {"first start, whatever the mode", -1, "Championship", 0, "btn_Solo", true, false},
        {"from the menu itself", 0, "Arcade", 0, "btn_Solo", true, false},
        {"back from an online race", 1, "OnlineMultiPlayer", 0, "btn_Solo", false, false},
        {"back from a championship race", 1, "Championship", 11, nullptr, false, false},
        {"back from an arcade race", 1, "Arcade", 2, "btn_Play", false, false},
        {"back from a time trial", 1, "TimeTrial", 2, "btn_Play", false, true},
    };
    for (const Case& c : cases) {
        Opening o;
        o.open(c.weAreOnTrack, c.mode);
        EXPECT_EQ(o.pages.CurrentPage, c.page) << c.what;
        GameObject* sel = o.events.currentSelectedGameObject();
        // A championship return selects nothing, so both sides turn a null pointer into "none"
        // before the names are compared.
        EXPECT_EQ(sel ? sel->name : std::string("none"), c.selected ? c.selected : "none") << c.what;
        EXPECT_EQ(o.r.said("Start On hub Menu"), c.hub) << c.what;
        // The default of -1 tells a missing key from a stored 0, so the first case also proves
        // that the start writes the key.
        EXPECT_EQ(o.r.prefs().getInt("WeAreOnTrack", -1), 0) << c.what;
        EXPECT_EQ(o.board.activeSelf(), c.boardShown) << c.what;
        EXPECT_EQ(o.difficulty.activeSelf(), !c.boardShown) << c.what;
    }
}

TEST(MainMenuInit, RestartsTheChampionshipInProgressAndSkipsMissingWidgets) {
    Opening o;
    GameObject& keeper = o.r.object("championshipManager");
    auto& champ = keeper.addComponent<championshipM>();
    // All three values differ from the reset state, so a reset shows up in the track and the
    // scores, and a lost selection would show as well.
    champ.currentSelectedChampionship = 2;
    champ.currentTrackInTheList = 3;
    champ.listScore = {10, 8, 6, 4};
    // Returning from a time trial is the case that would show the board; without one the
    // difficulty widget is still hidden and page 2 still opens.
    o.open(1, "TimeTrial", /*withBoard=*/false);
    EXPECT_EQ(champ.currentTrackInTheList, 0);
    EXPECT_TRUE(champ.listScore.empty());
    EXPECT_EQ(champ.currentSelectedChampionship, 2) << "the selected championship survives";
    EXPECT_FALSE(o.difficulty.activeSelf());
    EXPECT_EQ(o.pages.CurrentPage, 2);
}

} // namespace
} // namespace vexa_game::test
