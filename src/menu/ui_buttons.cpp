/*
 * Drives the track page: stepping through tracks, cycling the difficulty, unlocking, and loading
 * the chosen scene. The track list and current index live in the shared MainMenu, so a step
 * changes the index there first and then refreshes pictures, lock, background, name and the saved
 * choice from it. Play goes by b_lock: an open track starts the loading routine, a locked one
 * takes the unlock path. The list must be set up before the lock state is read, which awake sees
 * to.
 */
#include "menu/ui_buttons.h"

#include <cmath>

#include "menu/main_menu.h"
#include "menu/main_menu_pages.h"
#include "menu/menu_manager.h"
#include "platform/assets/field_traits.h"
#include "platform/core/scene_manager.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_event.h"
#include "state/pref_keys.h"
#include "state/scene_names.h"

namespace vexa_game {

namespace {

// Maps an index into 0 to n - 1: wrap(-1, 4) is 3 and wrap(4, 4) is 0. An n of 0 gives 0 instead
// of dividing by zero.
int wrap(int i, int n) { return n > 0 ? ((i % n) + n) % n : 0; }

} // namespace

void UIButtons::reflect(vexa::Fields<UIButtons>& f) {
    f("obj_MainMenu", &UIButtons::obj_MainMenu)("LoadingText", &UIButtons::LoadingText)(
        "S_CurrentBackground", &UIButtons::S_CurrentBackground)("TextTableName", &UIButtons::TextTableName)(
        "b_lock", &UIButtons::b_lock)("TextDifficulty", &UIButtons::TextDifficulty)(
        "menuManager", &UIButtons::menuManager);
}

std::string UIButtons::difficultyName(int d) {
    switch (d) {
    case 0: return "Easy";
    case 1: return "Medium";
    case 2: return "Expert";
    default: return "";
    }
}

void UIButtons::awake() {
    // A list found in the scene takes the place of the assigned one, which is kept if the search
    // finds none.
    if (GameObject* o = engine().find(kObject_ScrollMenu_Manager))
        if (auto* list = o->getComponent<MainMenu>()) obj_MainMenu = list;
    if (obj_MainMenu) obj_MainMenu->ensureSetUp();  // the list sets up before its buttons read it
    applyLockState();
    if (TextDifficulty) {
        const std::string name =
            difficultyName(prefsOf(*this).getInt(std::string(kDifficultyChoise), kDifficultyChoise_Default));
        // A stored value outside 0 to 2 has no name, and the label then keeps its text.
        if (!name.empty()) TextDifficulty->text = name;
    }
}

void UIButtons::start() {
    // Only ever clears the lock; setting it is left to applyLockState.
    if (obj_MainMenu && obj_MainMenu->currentUnlocked()) b_lock = false;
}

void UIButtons::applyLockState() const {
    if (!obj_MainMenu || obj_MainMenu->trackCount() == 0) return;
    const bool locked = obj_MainMenu->applyLock();
    // The flag is written to the UIButtons on the track selection object, which need not be this
    // instance, so the component there sees the change whichever one made the step.
    if (GameObject* o = engine().find(kObject_TrackSelection))
        if (auto* holder = o->getComponent<UIButtons>()) holder->b_lock = locked;
}

void UIButtons::LastScene() {
    if (!obj_MainMenu || obj_MainMenu->trackCount() == 0) return;
    MainMenu& m = *obj_MainMenu;
    const int n = m.trackCount();
    m.CurrentScene = wrap(m.CurrentScene - 1, n);
    // Neighbours are taken from the index already moved: with 5 tracks, stepping back from 0 makes
    // 4 current, 3 previous and 0 next.
    afterTrackChange(wrap(m.CurrentScene - 1, n), wrap(m.CurrentScene + 1, n));
}

void UIButtons::NextScene() {
    if (!obj_MainMenu || obj_MainMenu->trackCount() == 0) return;
    MainMenu& m = *obj_MainMenu;
    const int n = m.trackCount();
    m.CurrentScene = wrap(m.CurrentScene + 1, n);
    afterTrackChange(wrap(m.CurrentScene - 1, n), wrap(m.CurrentScene + 1, n));
}

// The caller must have checked that the list exists and is not empty, and must have moved
// CurrentScene, since the lock, background and name are all read from it.
void UIButtons::afterTrackChange(int previous, int next) {
    MainMenu& m = *obj_MainMenu;
    m.showPicture(m.S_LastScene, previous);
    m.showPicture(m.S_CurrentScene, m.CurrentScene);
    m.showPicture(m.S_NextScene, next);
    applyLockState();
    m.showBackground(S_CurrentBackground, m.CurrentScene);
    // The name table may be shorter than the track list; the label then keeps its old text.
    if (TextTableName && static_cast<size_t>(m.CurrentScene) < m.TableName.size())
        TextTableName->text = m.TableName[static_cast<size_t>(m.CurrentScene)];
    prefsOf(*this).setInt(std::string(kLastTableLoaded), m.CurrentScene);
}

void UIButtons::LoadASceneWhenPlayIsPressed_MainMenu() {
    if (!b_lock) startRoutine("AsynchronousLoad", AsynchronousLoad());
    else Unlock_A_Lock();
}

void UIButtons::Unlock_A_Lock() {
    if (!obj_MainMenu) return;
    MainMenu& m = *obj_MainMenu;
    if (m.TextTableName && static_cast<size_t>(m.CurrentScene) < m.TableName.size())
        m.TextTableName->text = m.TableName[static_cast<size_t>(m.CurrentScene)];
    // Looks at the list again rather than at b_lock: with no lock button, or with the track
    // unlocked by now, the scene loads after all.
    if (!m.ButtonLock || m.currentUnlocked()) {
        startRoutine("AsynchronousLoad", AsynchronousLoad());
        return;
    }
    print("Script your code to unlock this Scene");
}

void UIButtons::chooseDifficulty() {
    PrefStore& prefs = prefsOf(*this);
    const std::string key(kDifficultyChoise);
    // With nothing stored the first press gives 0, Easy; after that 0, 1, 2 lead round to 0 again.
    const int d = prefs.hasKey(key) ? wrap(prefs.getInt(key) + 1, 3) : 0;
    prefs.setInt(key, d);
    if (TextDifficulty) TextDifficulty->text = difficultyName(d);
}

void UIButtons::F_QuitGame() { engine().quit(0); }

void UIButtons::UIButtonUpdateLeaderboardSystem() {
    // The best-times board registers its refresh as a widget action; calling it that way keeps
    // the track page free of the board's code.
    GameObject* board = engine().find(kObject_LeaderboardSystem);
    if (!board) return;
    // Without registered actions for the board there is nothing to run, and the call is dropped.
    if (vexa::UiActions* actions = vexa::uiActionsFor(*board)) {
        vexa::UiCall call;
        call.target = board;
        call.component = "LeaderboardSystem";
        call.method = "UpdateLeaderboard";
        actions->run(call, {});
    }
}

void UIButtons::ShowRewardedAd() { print("Ads not ready rewardedVideo"); }

void UIButtons::F_Reward() {
    if (!obj_MainMenu || obj_MainMenu->trackCount() == 0) return;
    MainMenu& m = *obj_MainMenu;
    const size_t k = static_cast<size_t>(m.CurrentScene);
    // The unlocked state is held in several places, and all are updated together: the preference,
    // this component's flag, the lock button and the list's own entry. Leaving one out would let
    // the page and the saved state disagree.
    prefsOf(*this).setString(lockKey(m.SceneName[k]), std::string(kLock_Unlocked));
    b_lock = false;
    if (m.ButtonLock) m.ButtonLock->setActive(false);
    if (k < m.UnlockOrLock.size()) m.UnlockOrLock[k] = true;
}

vexa::Routine UIButtons::AsynchronousLoad() {
    if (menuManager) menuManager->GoToOtherPageWithHisNumber(kMainMenuPage_Loading);
    // Lets the loading page take the screen for this frame before the load begins.
    co_await vexa::endOfFrame();
    // Checked here because the play path starts this routine without looking at the list.
    if (!obj_MainMenu || obj_MainMenu->trackCount() == 0) co_return;
    const std::string scene = obj_MainMenu->SceneName[static_cast<size_t>(obj_MainMenu->CurrentScene)];
    auto load = engine().scenes().loadSceneAsync(scene);
    if (!load) {
        warn("UIButtons: no scene '" + scene + "' in the build list");
        co_return;
    }
    // Holds the new scene back until the loop below has shown the full percentage.
    load->allowSceneActivation = false;
    while (!load->isDone) {
        // Loading fills progress up to 0.9 while activation is held, so it is rescaled: 0.45 shows
        // as 50% and 0.9 as 100%.
        const float p = std::clamp(load->progress / 0.9f, 0.f, 1.f);
        if (LoadingText) LoadingText->text = "Loading " + std::to_string(static_cast<int>(std::nearbyint(p * 100))) + "%";
        // The text is set before activation is allowed, and without this release the loop would go
        // on waiting for isDone.
        if (load->progress == 0.9f) load->allowSceneActivation = true;
        co_await vexa::nextFrame();
    }
}

} // namespace vexa_game
