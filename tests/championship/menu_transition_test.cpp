// The press-any-key page: the half-second wait, the key that starts the load, and what it loads
// on the main menu and in a race scene.
#include <gtest/gtest.h>

#include "championship/championship_rig.h"
#include "championship/menu_transition.h"
#include "menu/menu_manager.h"
#include "platform/input/input_service.h"
#include "platform/input/key_code.h"
#include "platform/input/script_input_device.h"
#include "platform/ui/image.h"

namespace champ_test {
namespace {

constexpr double kFrame = 0.1;  // s

// A canvas with the transition page (0) and the loading page (1); the transition page shows.
struct TransitionRig : ChampRig {
    ScriptedInputDevice& keys = modules.input->emplaceDevice<ScriptedInputDevice>();
    championshipM* champ = nullptr;
    Menu_Manager* menu = nullptr;
    CanvasGroup* loadingPage = nullptr;
    MenuTransition* transition = nullptr;

    explicit TransitionRig(std::shared_ptr<championshipInventory> inv) : ChampRig(std::move(inv)) {
        e.setFixedFrameTime(kFrame);
        champ = &manager();
        e.scenes().loadScene("Menu");
        e.runFrames(1);
    }

    // Shows the transition page (the page's first frame runs).
    void open(bool mainMenu, int button = 0) {
        GameObject& canvas = e.createObjectUnderConstruction("Canvas_MainMenu", e.activeScene());
        menu = &canvas.addComponent<Menu_Manager>();
        GameObject& page = e.createObjectUnderConstruction("Page_Transition", e.activeScene());
        page.transform().setParent(&canvas.transform(), false);
        CanvasGroup& transitionPage = page.addComponent<CanvasGroup>();
        GameObject& loading = e.createObjectUnderConstruction("Page_Loading", e.activeScene());
        loading.transform().setParent(&canvas.transform(), false);
        loadingPage = &loading.addComponent<CanvasGroup>();
        loading.setActive(false);
        menu->List_GroupCanvas = {&transitionPage, loadingPage};
        transition = &page.addComponent<MenuTransition>();
        transition->canvasMainMenu = menu;
        transition->canvasGroup = loadingPage;
        transition->b_isMainMenu = mainMenu;
        transition->whichButtonIsPressed = button;
        e.finishConstruction(canvas);
        e.runFrames(1);
    }

    // Frames until the track scene is in, at most `limit`.
    bool loads(const std::string& scene, int limit = 5) {
        for (int i = 0; i < limit; ++i) {
            if (e.scenes().activeSceneName() == scene) return true;
            e.runFrames(1);
        }
        return e.scenes().activeSceneName() == scene;
    }
};

TEST(MenuTransition, KeysCountOnlyAfterHalfASecond) {
    const struct {
        const char* name;
        double pressAt;    // s after the page's first frame; < 0: held before it appeared
        double releaseAt;  // s; 0: held on
        int loadingFrame;  // frame (from 1) on which the load starts; 0: never within a second
    } cases[] = {
        {"held when the page appears: taken after the half second", -1, 0, 6},
        {"pressed and let go during the wait: not taken", 0.15, 0.35, 0},
        {"pressed after the wait: taken at once", 0.8, 0, 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TransitionRig r(makeInventory({3}));
        if (c.pressAt < 0) r.keys.press(KeyCode::Space);
        r.open(true);
        int started = 0;
        for (int frame = 1; frame <= 10 && !started; ++frame) {
            const double t = frame * kFrame;
            if (c.pressAt >= 0 && t >= c.pressAt - 1e-9 && (c.releaseAt == 0 || t < c.releaseAt)) r.keys.press(KeyCode::Space);
            if (c.releaseAt > 0 && t >= c.releaseAt - 1e-9) r.keys.release(KeyCode::Space);
            r.e.runFrames(1);
            if (r.transition->b_isLoadingTrack) started = frame;
        }
        EXPECT_EQ(started, c.loadingFrame);
        EXPECT_EQ(r.loadingPage->gameObject().activeSelf(), c.loadingFrame != 0);
    }
}

TEST(MenuTransition, OneKeyStartsOneLoad) {
    TransitionRig r(makeInventory({3}));
    r.keys.press(KeyCode::Return);
    r.open(true);
    // Frame by frame while the page is there: the load replaces it.
    for (int frame = 0; frame < 10 && !r.transition->b_isLoadingTrack; ++frame) r.e.runFrames(1);
    EXPECT_TRUE(r.transition->b_isLoadingTrack);
    EXPECT_TRUE(r.loads("C0T0"));
    EXPECT_EQ(r.e.scenes().activeSceneName(), "C0T0");
}

TEST(MenuTransition, InARaceSceneTheResultsButtonDecidesWhatLoads) {
    const struct {
        const char* name;
        int button;
        const char* scene;  // nullptr: nothing loads
        size_t scoresAfter;
    } cases[] = {
        {"next track", 0, "C0T2", 4},
        {"restart from the first track with empty scores", 1, "C0T0", 0},
        {"any other value loads nothing", 2, nullptr, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TransitionRig r(makeInventory({3}));
        r.champ->currentTrackInTheList = 2;  // the results board has advanced it
        r.champ->listScore = {4, 3, 2, 1};
        r.open(false, c.button);
        r.keys.press(KeyCode::Mouse0);  // a mouse button counts as a key
        r.e.runFrames(6);
        EXPECT_TRUE(r.transition->b_isLoadingTrack);
        EXPECT_TRUE(r.loadingPage->gameObject().activeSelf());
        if (c.scene) EXPECT_TRUE(r.loads(c.scene));
        else EXPECT_FALSE(r.loads("C0T0") || r.loads("C0T1") || r.loads("C0T2"));
        EXPECT_EQ(r.champ->listScore.size(), c.scoresAfter);
    }
}

} // namespace
} // namespace champ_test
