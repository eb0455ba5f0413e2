/*
 * Waits on a menu page for a key press, then changes page and starts a championship track.
 * update() first runs a short wait during which keys are ignored, then accepts one press and
 * starts the routine for either the main menu or the page after a race. The track load itself
 * belongs to the championship manager, which runs it as its own routine.
 */
#include "championship/menu_transition.h"

#include "championship/championship_m.h"
#include "championship/v2_championship.h"
#include "menu/menu_manager.h"
#include "platform/assets/field_traits.h"
#include "platform/input/input_service.h"
#include "platform/ui/image.h"
#include "state/scene_names.h"

namespace vexa_game {

namespace {

// Looked up by object name on each use, so no pointer to a manager is kept here; callers skip
// their step when it returns nullptr.
championshipM* findManager(const Engine& e) {
    if (GameObject* o = e.find(kObject_championshipManager)) return o->getComponent<championshipM>();
    return nullptr;
}

} // namespace

void MenuTransition::reflect(vexa::Fields<MenuTransition>& f) {
    f("objChampionship", &MenuTransition::objChampionship)("canvasMainMenu", &MenuTransition::canvasMainMenu)(
        "canvasGroup", &MenuTransition::canvasGroup)("b_isLoadingTrack", &MenuTransition::b_isLoadingTrack)(
        "b_isMainMenu", &MenuTransition::b_isMainMenu)("b_WaitBeforeAllowsKey", &MenuTransition::b_WaitBeforeAllowsKey)(
        "b_Once", &MenuTransition::b_Once)("whichButtonIsPressed", &MenuTransition::whichButtonIsPressed);
}

void MenuTransition::update() {
    if (!b_WaitBeforeAllowsKey) {
        // update() passes here every frame until the wait ends; b_Once makes sure only one wait is
        // started.
        if (!b_Once) {
            b_Once = true;
            startRoutine("Vexa_Wait", Vexa_Wait());
        }
        return;
    }
    const auto* input = engine().findModule<vexa::InputService>();
    if (b_isLoadingTrack || !input || !input->anyKey()) return;
    // Set before the routine starts, so a key still held on the next frame cannot start a second
    // load. Nothing in this class clears it again.
    b_isLoadingTrack = true;
    if (b_isMainMenu)
        startRoutine("Vexa_I_LoadNewTrackChampionship_MainMenu", Vexa_I_LoadNewTrackChampionship_MainMenu());
    else
        startRoutine("Vexa_I_LoadNewTrackChampionship_Track", Vexa_I_LoadNewTrackChampionship_Track());
}

vexa::Routine MenuTransition::Vexa_Wait() {
    // Counted frame by frame, so the page's first frame is part of the half second.
    float waited = 0;
    while (waited < kWaitBeforeKeys) {
        co_await vexa::nextFrame();
        // moveTowards stops at the target, so a 0.02 s frame takes 0.49 to 0.5 rather than 0.51,
        // and the loop ends there.
        waited = vexa::mathf::moveTowards(waited, kWaitBeforeKeys, time().deltaTime);
    }
    b_WaitBeforeAllowsKey = true;
}

void MenuTransition::showNextPage() {
    if (canvasMainMenu && canvasGroup) canvasMainMenu->GoToOtherPage(canvasGroup);
}

vexa::Routine MenuTransition::Vexa_I_LoadNewTrackChampionship_MainMenu() {
    showNextPage();
    // An assigned v2 championship takes precedence; otherwise the manager loads its current track,
    // leaving scores and track index as they are.
    if (objChampionship) objChampionship->Vexa_LoadFirstChampionshipTrack();
    else if (championshipM* m = findManager(engine())) m->Vexa_LoadASceneWhenPlayIsPressed_MainMenu();
    co_await vexa::nextFrame();
}

vexa::Routine MenuTransition::Vexa_I_LoadNewTrackChampionship_Track() {
    showNextPage();
    // 1 restarts from the first track with empty scores, 0 goes on with the current championship,
    // and other values only change the page.
    if (whichButtonIsPressed == 1) Vexa_RestartChampionship();
    else if (whichButtonIsPressed == 0) Vexa_LoadNextChampionshipTrack();
    co_await vexa::nextFrame();
}

void MenuTransition::Vexa_RestartChampionship() {
    if (championshipM* m = findManager(engine())) m->Vexa_Init_Championship();
}

void MenuTransition::Vexa_LoadNextChampionshipTrack() {
    // Loads the track at the manager's current index without advancing it, so the index must have
    // moved on when the last race was settled.
    if (championshipM* m = findManager(engine())) m->Vexa_LoadASceneWhenPlayIsPressed_MainMenu();
}

} // namespace vexa_game
