// The first scene: it stays WaitDuration seconds, then opens build index 1 with "WeAreOnTrack" 0;
// the designer switch empties the store at every start.
#include <gtest/gtest.h>

#include "menu/init_page.h"
#include "menu/menu_rig.h"

namespace vexa_game::test {
namespace {

TEST(InitPage, WaitsThenOpensTheMainMenu) {
    struct Case {
        float wait;
        int framesBefore;  // frames of 0.1 s that still show the first scene
    };
    for (const Case c : {Case{2, 19}, Case{0.5f, 4}, Case{0, 0}}) {
        MenuRig r;
        r.e.setFixedFrameTime(0.1);
        r.e.scenes().loadNow(r.e.scenes().buildList()[0], 0);
        r.prefs().setInt("WeAreOnTrack", 1);
        GameObject& boot = r.e.createObjectUnderConstruction("Boot", r.e.activeScene());
        boot.addComponent<InitPage>().WaitDuration = c.wait;
        r.e.finishConstruction(boot);
        r.e.runFrames(c.framesBefore);
        EXPECT_EQ(r.scene(), "Boot") << c.wait;
        r.e.runFrames(2);
        EXPECT_EQ(r.scene(), "Menu") << c.wait;
        EXPECT_EQ(r.prefs().getInt("WeAreOnTrack", -1), 0) << c.wait;
    }
}

TEST(InitPage, ForcedInitialisationEmptiesTheStoreAtEveryStart) {
    for (const bool force : {false, true}) {
        MenuRig r;
        r.prefs().setString("PP_1_Desktop_Left", "A");
        r.prefs().setInt("LastTableLoaded", 3);
        GameObject& boot = r.e.createObjectUnderConstruction("Boot", r.e.activeScene());
        boot.addComponent<InitPage>().ForcePlayerPrefsInitialization = force;
        r.e.finishConstruction(boot);
        EXPECT_EQ(r.prefs().hasKey("PP_1_Desktop_Left"), !force);
        EXPECT_EQ(r.prefs().hasKey("LastTableLoaded"), !force);
    }
}

} // namespace
} // namespace vexa_game::test
