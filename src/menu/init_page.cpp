/*
 * Starts one routine on awake that waits, marks the player as not on a track and loads the menu
 * scene.
 */
#include "menu/init_page.h"

#include "platform/assets/field_traits.h"
#include "platform/core/scene_manager.h"
#include "state/pref_keys.h"

namespace vexa_game {

namespace {
constexpr int kMainMenuBuildIndex = 1;
} // namespace

void InitPage::reflect(vexa::Fields<InitPage>& f) {
    f("WaitDuration", &InitPage::WaitDuration)("ForcePlayerPrefsInitialization",
                                                &InitPage::ForcePlayerPrefsInitialization);
}

void InitPage::awake() {
    // Erasing comes before the routine starts, so the value it stores later survives.
    if (ForcePlayerPrefsInitialization) prefsOf(*this).deleteAll();
    startRoutine("F_WaitBeforeLaunchingGame", F_WaitBeforeLaunchingGame());
}

vexa::Routine InitPage::F_WaitBeforeLaunchingGame() {
    // Counted frame by frame, so a fixed frame time gives the same number of frames every run.
    float t = 0;
    // With 2 s and frames of 0.5 s this takes four frames; a duration of 0 or less goes straight
    // on.
    while (t < WaitDuration) {
        co_await vexa::nextFrame();
        t += time().deltaTime;
    }
    prefsOf(*this).setInt(std::string(kWeAreOnTrack), 0);
    if (!engine().scenes().loadScene(kMainMenuBuildIndex))
        warn("InitPage: the build list has no scene at index 1 (the main menu); staying here");
}

} // namespace vexa_game
