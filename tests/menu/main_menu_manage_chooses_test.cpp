// The mode page: players and mode stored, the car panels shown or hidden for them, the back
// button's navigation rewired, and the loader behind the online button.
#include <gtest/gtest.h>

#include "menu/main_menu_manage_chooses.h"
#include "menu/menu_rig.h"
#include "menu/obj_ref_main_menu.h"
#include "menu/track_selection.h"

namespace vexa_game::test {
namespace {

// Drives the mode page through its public methods and checks what it stores, which car panels stay
// shown and where the back button leads. The panels hang on two other components, TrackSelection
// and objRef_MainMenu, which the test never hands to the page. Players are chosen before the mode,
// since the choice of mode settles the panels from both. The last tests follow the scene load,
// with and without menu pages to show meanwhile.
struct ModePage {
    // Declared first because every member below is made from it during initialisation.
    MenuRig r;
    MainMenuManageChooses& chooses = r.object("ModePage").addComponent<MainMenuManageChooses>();
    TrackSelection& track = r.object("TrackSelection").addComponent<TrackSelection>();
    objRef_MainMenu& refs = r.object("ObjectsReference").addComponent<objRef_MainMenu>();
    GameObject& j2 = r.object("J2");
    GameObject& j3 = r.object("J3");
    GameObject& j4 = r.object("J4");
    GameObject& combined = r.object("J4Plus");
    GameObject& camera = r.object("J4Plus_J2_Camera3D");

    ModePage() {
        track.J2 = &j2;
        track.J3 = &j3;
        track.J4 = &j4;
        refs.carSelection_J4Plus = &combined;
        refs.J4Plus_J2_Camera3D = &camera;
        // Runs after the wiring, so the components have been through a frame before a test calls
        // them.
        r.e.runFrames(1);
    }
    // The five panels' active flags as "J2 J3 J4 J4Plus Camera", 1 shown and 0 hidden.
    std::string panels() const {
        std::string s;
        for (const GameObject* o : {&j2, &j3, &j4, &combined, &camera}) s += o->activeSelf() ? '1' : '0';
        return s;
    }
    // Takes the same order as panels() and needs five characters, one for each panel.
    void setPanels(const std::string& flags) {
        GameObject* all[] = {&j2, &j3, &j4, &combined, &camera};
        for (size_t i = 0; i < 5; ++i) all[i]->setActive(flags[i] == '1');
    }
};

TEST(MainMenuManageChooses, StoresThePlayersOnlyForSoloAndMulti) {
    struct Case {
        const char* mode;
        int stored;  // -1: nothing stored
    };
    // The unknown "Trio" is still remembered in b_ModeSoloMulti but never reaches the store, so
    // the default of -1 comes back.
    for (const Case c : {Case{"Solo", 1}, Case{"Multi", 2}, Case{"Trio", -1}}) {
        ModePage p;
        p.chooses.Choose_Solo_Or_Multi(c.mode);
        EXPECT_EQ(p.chooses.b_ModeSoloMulti, c.mode);
        EXPECT_EQ(p.r.prefs().getInt("HowManyPlayers", -1), c.stored) << c.mode;
    }
}

TEST(MainMenuManageChooses, ShowsTheCarPanelsThatFitThePlayersAndTheMode) {
    struct Case {
        const char* players;
        const char* mode;
        bool moreThan4;
        bool onlyP1andP2;
        const char* stored;  // "Which_GameMode" afterwards; "" for none
        const char* panels;  // from all shown: J2 J3 J4 J4Plus Camera
    };
    // With combined cars, Solo Arcade gives "00011": J2 to J4 hidden, J4Plus and camera shown.
    // Multi keeps J2 and hides the camera instead. With only P1 and P2 in a championship, J4Plus
    // goes too and the camera stays. Without combined cars only J4Plus is hidden, and a time trial
    // leaves just the camera whatever the flag. The last two modes touch no panel.
    const Case cases[] = {
        {"Solo", "Arcade", true, false, "Arcade", "00011"},
        {"Solo", "Championship", true, true, "Championship", "00001"},
        {"Multi", "Arcade", true, false, "Arcade", "10010"},
        {"Multi", "Championship", true, true, "Championship", "10001"},
        {"Solo", "Arcade", false, false, "Arcade", "11101"},
        {"Multi", "Championship", false, false, "Championship", "11101"},
        {"Solo", "TimeTrial", true, false, "TimeTrial", "00001"},
        {"Multi", "TimeTrial", false, false, "TimeTrial", "00001"},
        {"Solo", "OnlineMultiPlayer", true, false, "", "11111"},
        {"Solo", "Drift", false, false, "", "11111"},
    };
    for (const Case& c : cases) {
        ModePage p;
        // With everything shown at the start, a 0 afterwards is the component's doing, while a 1
        // may mean shown or merely left alone.
        p.setPanels("11111");
        p.refs.showMoreThan4Cars = c.moreThan4;
        p.refs.showOnlyP1andP2 = c.onlyP1andP2;
        p.chooses.Choose_Solo_Or_Multi(c.players);
        p.chooses.Choose_GameMode(c.mode);
        const std::string what = std::string(c.players) + " " + c.mode + (c.moreThan4 ? " combined" : "") +
                                 (c.onlyP1andP2 ? " P1P2" : "");
        EXPECT_EQ(p.panels(), c.panels) << what;
        EXPECT_EQ(p.chooses.b_GameMode, c.mode) << what;
        // The online mode and the unknown "Drift" are kept in b_GameMode only; nothing is written
        // to the store for them.
        EXPECT_EQ(p.r.prefs().getString("Which_GameMode"), c.stored) << what;
    }
}

TEST(MainMenuManageChooses, ModeButtonsLeadDownFromBackToTheirValidateButton) {
    ModePage p;
    vexa::Button& back = p.r.button("btn_Back");
    vexa::Button& champ = p.r.button("btn_ValidateChampionship");
    vexa::Button& arcade = p.r.button("btn_ValidateArcadeTrial");
    vexa::Button& left = p.r.button("Left");
    back.navigation.mode = vexa::NavigationMode::Explicit;
    // A left neighbour and the explicit mode are set beforehand to show that only the downward
    // link is rewritten; replacing the whole navigation would lose them.
    back.navigation.selectOnLeft = &left;
    p.chooses.btn_BackSelectMode = &back;
    p.chooses.btn_ValidateChampionship = &champ;
    p.chooses.btn_ValidateArcadeTrial = &arcade;
    struct Case {
        void (MainMenuManageChooses::*press)();
        vexa::Button* down;
    };
    // The expected targets alternate between the two validate buttons, so each press has to change
    // what the one before it left behind.
    for (const Case c : {Case{&MainMenuManageChooses::Vexa_PressButtonChampionship, &champ},
                         Case{&MainMenuManageChooses::Vexa_PressButtonArcadeTrial, &arcade},
                         Case{&MainMenuManageChooses::Vexa_PressButtonBackFromChampionship, &champ},
                         Case{&MainMenuManageChooses::Vexa_PressButtonBackFromArcadeTrial, &arcade}}) {
        (p.chooses.*c.press)();
        EXPECT_EQ(back.navigation.selectOnDown, c.down);
        EXPECT_EQ(back.navigation.selectOnLeft, &left);
        EXPECT_EQ(back.navigation.mode, vexa::NavigationMode::Explicit);
    }
}

TEST(MainMenuManageChooses, OnlineShowsTheLoadingPageThenLoadsTheLobby) {
    ModePage p;
    // The menu starts on page 1, so page 10 can only come from the button.
    Menu_Manager& pages = p.r.pages(12, 1);
    p.r.e.runFrames(1);
    p.chooses.Vexa_PressButtonOnlineMultiplayer();
    EXPECT_EQ(pages.CurrentPage, 10) << "the loading page shows at once";
    // Stops as soon as the lobby is active and allows four frames at most, so a load that never
    // ends fails the check below instead of hanging.
    for (int i = 0; i < 4 && p.r.scene() != "Vexa_Lobby"; ++i) p.r.e.runFrames(1);
    EXPECT_EQ(p.r.scene(), "Vexa_Lobby");
}

TEST(MainMenuManageChooses, WithoutTheMenuCanvasTheLoadStartsAllTheSame) {
    {
        // The inner block ends this rig, engine included, before the second one is made. No menu
        // pages are created in either.
        ModePage p;
        p.chooses.loadScene("Vexa_Lobby");
        for (int i = 0; i < 4 && p.r.scene() != "Vexa_Lobby"; ++i) p.r.e.runFrames(1);
        EXPECT_EQ(p.r.scene(), "Vexa_Lobby");
    }
    ModePage p;
    // A name outside the build list has to end in a log line rather than a scene change; the
    // frames give the load time to report it.
    p.chooses.loadScene("Nowhere");
    p.r.e.runFrames(3);
    EXPECT_TRUE(p.r.said("E_Load_LCD: no scene 'Nowhere' in the build list"));
}

} // namespace
} // namespace vexa_game::test
