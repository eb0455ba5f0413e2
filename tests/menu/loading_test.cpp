// The scene loaders: the career loader's track per mode and level (the random pick once every
// track is done), its loading panel with bar and percentage, and the menu buttons' loaders.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "career/career_maxima.h"
#include "career/database.h"
#include "game_components.h"
#include "menu/load_a_scene.h"
#include "menu/loading.h"
#include "menu/menu_manager.h"
#include "platform/core/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace vexa_game::test {
namespace {

// Scenes that only make a marker object; the worker's reading reports half, then all.
struct Loader {
    vexa::Engine e;
    // The first loader component of a test goes on this object. Once a load has replaced the
    // scene, the tests make a new object for the next one.
    GameObject* holder = nullptr;
    Loader() {
        registerGameComponents();
        e.log().startCapture();
        // The order matters because scenes can be loaded by number: Boot, Menu and Lobby are 0 to
        // 2, then each family adds 20, so Career0 is 3 and Royal0 is 23.
        std::vector<vexa::BuildEntry> list = {{"Boot", "b"}, {"Menu", "m"}, {"Lobby", "l"}};
        for (const char* family : {"Career", "Royal", "Special", "Mod1"})
            for (int i = 0; i < 20; ++i) list.push_back({family + std::to_string(i), "x"});
        e.scenes().setBuildList(list);
        e.scenes().setPreparer([this](const vexa::BuildEntry& b) -> vexa::SceneBuilder {
            // The name is copied into the builder, which may run after the reference to the build
            // entry has ended. The marker it makes, such as "Career3_Root", shows that the scene
            // was really built.
            return [this, name = b.name](vexa::Scene& s) { e.createObject(name + "_Root", s); };
        });
        holder = &e.createObject("Loader");
    }
    // Looks at the active scene before running a frame, so it returns true at once if that name is
    // already active. It gives up after 200 frames rather than hang.
    bool runUntilScene(const std::string& name) {
        for (int i = 0; i < 200; ++i) {
            if (e.scenes().activeSceneName() == name) return true;
            e.runFrames(1);
        }
        return false;
    }
};

// Career values and maxima put back after each case.
struct CareerValues {
    // Entry m - 1 belongs to mode m; the maxima below follow the order of all().
    int levels[6];
    int maxima[6];
    // Levels and maxima are static and outlive a test, so this object has to be made before the
    // test changes them.
    CareerValues() {
        for (int m = 1; m <= 6; ++m) levels[m - 1] = *Database::CareerLevel(m);
        int i = 0;
        for (int* x : all()) maxima[i++] = *x;
    }
    // Restoring in the destructor also covers a test that a failed ASSERT leaves early.
    ~CareerValues() {
        for (int m = 1; m <= 6; ++m) *Database::CareerLevel(m) = levels[m - 1];
        int i = 0;
        for (int* x : all()) *x = maxima[i++];
    }
    // Ordered by mode, so mode m finds its maximum at index m - 1.
    static std::array<int*, 6> all() {
        return {&GameManager::CareerMaxLvl, &GameManager::RoyalMaxLvl, &GameManager::SpecialMaxLvl,
                &GameManager::Mod_1,        &GameManager::Mod_2,       &GameManager::Mod_3};
    }
};

TEST(Loading, EachModeLoadsItsFamilyAtThePlayersLevel) {
    CareerValues keep;
    Loader l;
    auto& loading = l.holder->addComponent<Loading>();
    struct Case {
        int mod, level, max;
        std::string scene;
    };
    // Below the maximum the name is the family followed by the level, so "Mod10" is family Mod1 at
    // level 0. Modes 4 to 6 use their level even though the maximum is 0. Mode 0 is the lobby, and
    // modes outside 0 to 6 give an empty name.
    for (const Case& c : {Case{1, 3, 8, "Career3"}, Case{2, 0, 17, "Royal0"}, Case{3, 15, 16, "Special15"},
                          Case{4, 0, 0, "Mod10"}, Case{5, 0, 0, "Mod20"}, Case{6, 2, 0, "Mod32"},
                          Case{0, 0, 0, "Lobby"}, Case{7, 0, 0, ""}, Case{-1, 0, 0, ""}}) {
        // Modes 0, 7 and -1 have no level or maximum to set, and would index outside the six
        // entries.
        if (c.mod >= 1 && c.mod <= 6) {
            *Database::CareerLevel(c.mod) = c.level;
            *CareerValues::all()[static_cast<size_t>(c.mod - 1)] = c.max;
        }
        EXPECT_EQ(loading.sceneFor(c.mod), c.scene) << "mode " << c.mod;
    }
}

TEST(Loading, AtTheMaximumATrackOfTheModeIsPickedAtRandom) {
    CareerValues keep;
    Loader l;
    auto& loading = l.holder->addComponent<Loading>();
    // A level equal to the maximum means every track of the mode is done, which switches from the
    // level to the random pick.
    Database::CarearLevel = 8;
    GameManager::CareerMaxLvl = 8;
    std::set<std::string> seen;
    // With even picks, the chance that 400 draws miss a given one of the eight tracks is
    // (7/8)^400, far below one in a billion, so the whole sets can be compared.
    for (int i = 0; i < 400; ++i) seen.insert(loading.sceneFor(1));
    std::set<std::string> all;
    for (int i = 0; i < 8; ++i) all.insert("Career" + std::to_string(i));
    EXPECT_EQ(seen, all) << "Career0 to Career7, never Career8";
}

TEST(Loading, ThePanelShowsTheBarAndPercentThenTheSceneReplacesTheMenu) {
    CareerValues keep;
    Loader l;
    auto& loading = l.holder->addComponent<Loading>();
    GameObject& panel = l.e.createObject("Panel");
    GameObject& popup = l.e.createObject("Popup");
    GameObject& loadingPanel = l.e.createObject("LoadingPanel");
    loadingPanel.setActive(false);
    auto& bar = l.e.createObject("Bar").addComponent<vexa::Slider>();
    auto& text = l.e.createObject("Text").addComponent<vexa::Text>();
    // Kept across the load, to be read after it however soon it ends.
    l.e.dontDestroyOnLoad(bar.gameObject());
    l.e.dontDestroyOnLoad(text.gameObject());
    loading.Canvas_Panel = &panel;
    loading.Canvas_Panel_Popup_1 = &popup;
    loading.loadingPanel = &loadingPanel;
    loading.loadingBar = &bar;
    loading.loadingText = &text;
    // Level 3 is below the maximum of 19, so the random pick stays out and the scene must be
    // Career3.
    Database::CarearLevel = 3;
    GameManager::CareerMaxLvl = 19;
    loading.LoadLevel(1);
    EXPECT_FALSE(panel.activeSelf());
    EXPECT_FALSE(popup.activeSelf());
    EXPECT_TRUE(loadingPanel.activeSelf());
    // No frame has run yet: LoadLevel itself swaps the panels and writes the first percentage.
    EXPECT_EQ(text.text, "Loading 0%");
    l.e.runFrames(1);  // read and prepared
    l.e.runFrames(1);
    EXPECT_FLOAT_EQ(bar.value, 1);
    EXPECT_EQ(text.text, "Loading 100%");
    ASSERT_TRUE(l.runUntilScene("Career3"));
    EXPECT_NE(l.e.find("Career3_Root"), nullptr);
}

TEST(Loading, PercentTextHasUpToSevenSignificantDigits) {
    struct Case {
        float share;
        std::string text;
    };
    // The share is multiplied by 100 and trailing zeros are dropped: 0.5 gives "50", while 1/3
    // gives 33.33333, cut at seven digits.
    for (const Case& c : {Case{0, "Laden 0%"}, Case{0.5f, "Laden 50%"}, Case{1.0f / 3, "Laden 33.33333%"},
                          Case{1, "Laden 100%"}})
        EXPECT_EQ(Loading::percentText("Laden", c.share), c.text);
}

TEST(LoadAScene, ButtonsLoadByNameByNumberAgainAndBackToTheMenu) {
    Loader l;
    auto& loader = l.holder->addComponent<LoadAScene>();
    loader.Vexa_LoadAScene("Lobby");
    ASSERT_TRUE(l.runUntilScene("Lobby"));

    // Each step starts in the scene the previous one opened, so it needs a loader made there.
    auto& again = l.e.createObject("Again").addComponent<LoadAScene>();
    again.ReloadAScene();
    // The scene's name is the same before and after a reload. Renaming the old marker is what lets
    // the test tell the old copy from the new one.
    l.e.find("Lobby_Root")->name = "Old";
    // Lobby is still the active name, so this can return without running a frame; the three frames
    // that follow give the reload time to happen.
    ASSERT_TRUE(l.runUntilScene("Lobby"));
    for (int i = 0; i < 3; ++i) l.e.runFrames(1);
    EXPECT_NE(l.e.find("Lobby_Root"), nullptr) << "a fresh copy of the scene";
    EXPECT_EQ(l.e.find("Old"), nullptr);

    auto& byNumber = l.e.createObject("ByNumber").addComponent<LoadAScene>();
    byNumber.LoadASceneWithThisNumber(3);
    ASSERT_TRUE(l.runUntilScene("Career0"));

    // Back to the menu with the loading page shown first.
    GameObject& canvas = l.e.createObjectUnderConstruction("Canvas_MainMenu", l.e.activeScene());
    auto& pages = canvas.addComponent<Menu_Manager>();
    for (int i = 0; i < 3; ++i) {
        GameObject& page = l.e.createObjectUnderConstruction("Page" + std::to_string(i), l.e.activeScene());
        page.transform().setParent(&canvas.transform(), false);
        pages.List_GroupCanvas.push_back(&page.addComponent<vexa::CanvasGroup>());
        // Only page 0 starts shown, so page 2 can become visible only through the call below.
        page.setActive(i == 0);
    }
    l.e.finishConstruction(canvas);
    l.e.runFrames(1);
    auto& toMenu = l.e.createObject("ToMenu").addComponent<LoadAScene>();
    toMenu.Vexa_LoadMenuScene(2);
    // The page is checked before any frame runs, while the canvas and its pages still exist.
    EXPECT_EQ(pages.CurrentPage, 2);
    EXPECT_TRUE(pages.List_GroupCanvas[2]->gameObject().activeSelf());
    ASSERT_TRUE(l.runUntilScene("Menu"));
}

} // namespace
} // namespace vexa_game::test
