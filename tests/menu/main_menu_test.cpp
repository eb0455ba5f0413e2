// The track list and its buttons: first start seeding, unlocks and padlock, the carousel's wrap and
// pictures, difficulty, Play on locked and unlocked tracks, the reward hook, the loading page.
#include <gtest/gtest.h>

#include <functional>

#include "menu/main_menu.h"
#include "menu/menu_rig.h"
#include "menu/ui_buttons.h"
#include "race/menu_track_choice.h"

namespace vexa_game::test {
namespace {

// Builds the track list (MainMenu) and its buttons (UIButtons) the way a scene would, presses the
// buttons and reads the outcome from the list, the widgets and the preferences. The two components
// share the current track and its lock: a step on the buttons moves the list, and the lock of the
// new track comes back as b_lock. "LastTableLoaded" stores the position, while a scene's name
// followed by "_Lock" or "_Lead" stores its unlock state and its table.
struct Carousel {
    MenuRig r;
    MainMenu* list = nullptr;
    UIButtons* buttons = nullptr;  // the instance on "TrackSelection"
    GameObject* padlock = nullptr;
    vexa::Text* name = nullptr;
    vexa::Text* difficulty = nullptr;
    vexa::Image* last = nullptr;
    vexa::Image* current = nullptr;
    vexa::Image* next = nullptr;

    // Tracks Track01 ... with the unlock flags given; the list and its buttons are made together,
    // the buttons first, as a scene file may order them.
    explicit Carousel(std::vector<bool> unlocked, std::vector<_LeadName> lead = {},
                      const std::function<void(PrefStore&)>& stored = {}) {
        // Has to come before the components are made, because they read the store when they start;
        // a value written later would miss the opening position and label.
        if (stored) stored(r.prefs());
        vexa::Scene& s = r.e.activeScene();
        GameObject& trackSelection = r.e.createObjectUnderConstruction("TrackSelection", s);
        buttons = &trackSelection.addComponent<UIButtons>();
        GameObject& scroll = r.e.createObjectUnderConstruction("ScrollMenu_Manager", s);
        list = &scroll.addComponent<MainMenu>();
        // The number of flags decides the number of tracks. The "Track0" prefix suits up to nine
        // of them; a tenth would be named "Track010".
        for (size_t i = 0; i < unlocked.size(); ++i) {
            const std::string n = "Track0" + std::to_string(i + 1);
            list->SceneName.push_back(n);
            list->TableName.push_back("Circuit " + std::to_string(i + 1));
            list->TableSpriteList.push_back("picture_" + n);
        }
        // Moved only after the loop, which still needs the size.
        list->UnlockOrLock = std::move(unlocked);
        list->LeadName = std::move(lead);
        padlock = &r.e.createObjectUnderConstruction("Padlock", s);
        list->ButtonLock = padlock;
        name = &r.e.createObjectUnderConstruction("Name", s).addComponent<vexa::Text>();
        // The list and the buttons write to the same label.
        list->TextTableName = name;
        buttons->TextTableName = name;
        difficulty = &r.e.createObjectUnderConstruction("Difficulty", s).addComponent<vexa::Text>();
        buttons->TextDifficulty = difficulty;
        last = &picture("Last", list->S_LastScene);
        current = &picture("Current", list->S_CurrentScene);
        next = &picture("Next", list->S_NextScene);
        // Construction is finished only once every reference is set, and the buttons' object comes
        // before the list's, so the buttons must cope with starting first.
        for (GameObject* o : {&trackSelection, &scroll, padlock, &name->gameObject(), &difficulty->gameObject(),
                              &last->gameObject(), &current->gameObject(), &next->gameObject()})
            r.e.finishConstruction(*o);
        r.e.runFrames(1);
    }
    // Fills two places in one call: the list's slot gets the object through the reference, and the
    // caller gets the Image for reading its sprite.
    vexa::Image& picture(const std::string& n, GameObject*& slot) {
        GameObject& o = r.e.createObjectUnderConstruction(n, r.e.activeScene());
        slot = &o;
        return o.addComponent<vexa::Image>();
    }
    // Anything other than "Unlocked" counts as locked, including a scene with no entry at all.
    bool locked(const std::string& scene) { return r.prefs().getString(scene + "_Lock") != "Unlocked"; }
};

TEST(MainMenu, FirstStartSeedsTheTablesAndUnlocksTheFlaggedTracks) {
    Carousel c({true, false, false}, {{{"AB", "CD"}, {90, 1200}}, {{"EF"}, {7}}});
    EXPECT_TRUE(c.r.said("Start for the first Time"));
    EXPECT_EQ(c.r.prefs().getInt("LastTableLoaded", -1), 0);
    // Each default entry becomes name, score, an empty field and the score again: "AB" with 90
    // turns into "AB,90,,90,".
    EXPECT_EQ(c.r.prefs().getString("Track01_Lead"), "AB,90,,90,CD,1200,,1200,");
    EXPECT_EQ(c.r.prefs().getString("Track02_Lead"), "EF,7,,7,");
    EXPECT_TRUE(c.r.prefs().hasKey("Track03_Lead")) << "a track without defaults gets an empty table";
    EXPECT_EQ(c.r.prefs().getString("Track03_Lead", "absent"), "");
    EXPECT_FALSE(c.locked("Track01"));
    EXPECT_FALSE(c.padlock->activeSelf());
    EXPECT_FALSE(c.buttons->b_lock);
    EXPECT_EQ(c.name->text, "Circuit 1");
    // Stepping right shows the padlock on tracks 2 and 3, and the lock reaches the buttons.
    for (int track : {1, 2}) {
        c.buttons->NextScene();
        EXPECT_EQ(c.list->CurrentScene, track);
        EXPECT_TRUE(c.padlock->activeSelf()) << track;
        EXPECT_TRUE(c.buttons->b_lock) << track;
        // Every step stores the position at once, so the next start can open on the same track.
        EXPECT_EQ(c.r.prefs().getInt("LastTableLoaded", -1), track);
    }
}

TEST(MainMenu, LaterStartsKeepThePositionAndTheTables) {
    struct Case {
        int stored;
        int shown;
    };
    // A stored position the list does not have (a shorter list than before) shows its first track.
    for (const Case k : {Case{2, 2}, Case{0, 0}, Case{7, 0}, Case{-3, 0}}) {
        Carousel c({true, false, true}, {{{"AB"}, {90}}}, [&](PrefStore& p) {
            p.setInt("LastTableLoaded", k.stored);
            // Differs from the default entry given for Track01, so reseeding would show up as
            // "AB,90,,90,".
            p.setString("Track01_Lead", "ME,5,,5,");
        });
        EXPECT_FALSE(c.r.said("Start for the first Time")) << k.stored;
        EXPECT_EQ(c.list->CurrentScene, k.shown) << k.stored;
        EXPECT_EQ(c.r.prefs().getString("Track01_Lead"), "ME,5,,5,") << "a saved table is never reseeded";
        EXPECT_EQ(c.name->text, "Circuit " + std::to_string(k.shown + 1)) << k.stored;
    }
}

TEST(MainMenu, StepsWrapAroundAndShowTheNeighbours) {
    struct Case {
        int from;
        bool next;  // false: LastScene
        int current, previous, following;
    };
    // With five tracks, stepping back from 0 wraps to 4, whose neighbours are 3 and 0. The
    // pictures count from 1, so track 4 shows "picture_Track05".
    const Case cases[] = {
        {0, false, 4, 3, 0}, {4, true, 0, 4, 1}, {2, true, 3, 2, 4}, {2, false, 1, 0, 2}, {1, false, 0, 4, 1},
    };
    for (const Case& k : cases) {
        Carousel c({true, true, true, true, true}, {}, [&](PrefStore& p) { p.setInt("LastTableLoaded", k.from); });
        if (k.next) c.buttons->NextScene();
        else c.buttons->LastScene();
        const std::string what = std::to_string(k.from) + (k.next ? " next" : " last");
        EXPECT_EQ(c.list->CurrentScene, k.current) << what;
        EXPECT_EQ(c.current->sprite, "picture_Track0" + std::to_string(k.current + 1)) << what;
        EXPECT_EQ(c.last->sprite, "picture_Track0" + std::to_string(k.previous + 1)) << what;
        EXPECT_EQ(c.next->sprite, "picture_Track0" + std::to_string(k.following + 1)) << what;
        EXPECT_EQ(c.r.prefs().getInt("LastTableLoaded", -1), k.current) << what;
    }
}

TEST(UIButtons, DifficultyGoesEasyMediumExpertEasy) {
    Carousel c({true});
    EXPECT_FALSE(c.r.prefs().hasKey("DifficultyChoise"));
    // With nothing stored the first press gives Easy, not Medium: the cycle begins at 0 instead of
    // stepping on from it. The fourth press wraps from 2 to 0, the value checked in the store
    // below.
    for (const char* expected : {"Easy", "Medium", "Expert", "Easy"}) {
        c.buttons->chooseDifficulty();
        EXPECT_EQ(c.difficulty->text, expected);
    }
    EXPECT_EQ(c.r.prefs().getInt("DifficultyChoise", -1), 0);
    // The label shows the stored choice when the page opens; other values leave it.
    for (const auto& [stored, shown] : std::vector<std::pair<int, std::string>>{{2, "Expert"}, {9, ""}}) {
        // The label is filled during the start, so each stored value needs a new rig.
        Carousel again({true}, {}, [&](PrefStore& p) { p.setInt("DifficultyChoise", stored); });
        EXPECT_EQ(again.difficulty->text, shown) << stored;
    }
}

TEST(UIButtons, PlayLoadsOnlyARaceableTrack) {
    struct Case {
        const char* what;
        std::vector<bool> unlocked;
        int track;
        bool forceLock;     // b_lock set whatever the track
        bool removePadlock; // no ButtonLock in the scene
        bool loads;
    };
    // The track's own unlock state decides, not b_lock: the second row loads although b_lock is
    // set. Without a padlock object even a locked track with b_lock set loads.
    const Case cases[] = {
        {"unlocked track", {true, false}, 0, false, false, true},
        {"unlocked track while b_lock is still set", {true, false}, 0, true, false, true},
        {"locked track", {true, false}, 1, false, false, false},
        {"no padlock: nothing to unlock", {false, false}, 1, true, true, true},
    };
    for (const Case& k : cases) {
        Carousel c(k.unlocked, {}, [&](PrefStore& p) { p.setInt("LastTableLoaded", k.track); });
        if (k.forceLock) c.buttons->b_lock = true;
        if (k.removePadlock) c.list->ButtonLock = nullptr;
        c.buttons->LoadASceneWhenPlayIsPressed_MainMenu();
        // Ends early once a load is counted. For a locked track all five frames run, so a load
        // that came late would still be caught.
        for (int i = 0; i < 5 && c.r.loads == 0; ++i) c.r.e.runFrames(1);
        EXPECT_EQ(c.r.loads > 0, k.loads) << k.what;
        // The message and the load exclude each other: exactly one of them must happen in every
        // case.
        EXPECT_EQ(c.r.said("Script your code to unlock this Scene"), !k.loads) << k.what;
        // A refused track leaves the menu scene active, so the name is compared only where a load
        // is expected.
        if (k.loads) {
            EXPECT_EQ(c.r.scene(), "Track0" + std::to_string(k.track + 1)) << k.what;
        }
    }
}

TEST(UIButtons, PlayShowsTheLoadingPageWithItsPercentage) {
    Carousel c({true});
    // Opens on page 2, so the loading page at 10 is a visible change, and it has to come before
    // any frame runs.
    Menu_Manager& pages = c.r.pages(12, 2);
    vexa::Text& loading = c.r.label("LoadingText");
    c.r.e.dontDestroyOnLoad(loading.gameObject());  // read after the track replaced the menu
    c.buttons->menuManager = &pages;
    c.buttons->LoadingText = &loading;
    c.r.e.runFrames(1);
    c.buttons->LoadASceneWhenPlayIsPressed_MainMenu();
    EXPECT_EQ(pages.CurrentPage, 10);
    c.r.e.runFrames(2);
    EXPECT_EQ(loading.text, "Loading 100%") << "the load holds at 90 %, which shows as done";
    // The percentage is already full before the track opens, so some further frames are allowed
    // for the change of scene.
    for (int i = 0; i < 5 && c.r.scene() != "Track01"; ++i) c.r.e.runFrames(1);
    EXPECT_EQ(c.r.scene(), "Track01");
}

TEST(UIButtons, RewardUnlocksTheCurrentTrackAndTheAdHookOnlyTalks) {
    // Opens on the second track, whose flag is false, so the lock is already set before any button
    // is pressed.
    Carousel c({true, false}, {}, [](PrefStore& p) { p.setInt("LastTableLoaded", 1); });
    EXPECT_TRUE(c.buttons->b_lock);
    c.buttons->ShowRewardedAd();
    EXPECT_TRUE(c.r.said("Ads not ready rewardedVideo"));
    EXPECT_TRUE(c.locked("Track02"));
    // One call has to bring four places into line: the stored state, b_lock, the padlock object
    // and the list's own flag.
    c.buttons->F_Reward();
    EXPECT_FALSE(c.locked("Track02"));
    EXPECT_FALSE(c.buttons->b_lock);
    EXPECT_FALSE(c.padlock->activeSelf());
    EXPECT_TRUE(c.list->UnlockOrLock[1]);
}

TEST(MainMenu, TheBestTimesBoardReadsTheSelectedTrack) {
    // Three tracks make 0 to 2 the valid positions; the stored 1 selects "Track02".
    Carousel c({true, true, false}, {}, [](PrefStore& p) { p.setInt("LastTableLoaded", 1); });
    auto choice = menuTrackChoice(c.r.e);
    ASSERT_TRUE(choice.has_value());
    EXPECT_EQ(choice->sceneName, "Track02");
    EXPECT_EQ(choice->displayName, "Circuit 2");
    // Set directly, because stepping with the buttons wraps around and never gets past the end.
    c.list->CurrentScene = 3;
    EXPECT_FALSE(menuTrackChoice(c.r.e).has_value()) << "a selection past the list picks nothing";
    c.list->gameObject().setActive(false);
    // Back to a valid position, so an empty result can only come from the list's object being
    // inactive.
    c.list->CurrentScene = 0;
    EXPECT_FALSE(menuTrackChoice(c.r.e).has_value()) << "no track list in the scene";
}

} // namespace
} // namespace vexa_game::test
