// The end of the race for the human players: the finish page, then the results page or the
// name entry of the best times.
#include "menu/menu_manager.h"
#include "platform/ui/event_system.h"
#include "race/game_manager.h"
#include "race/leaderboard_system.h"
#include "state/pref_keys.h"

namespace vexa_game {

namespace {

// Shows the finish page for a while once the human players are through, then opens the page that
// suits the game mode. RaceIsFinished, which the lap counter calls, hides the touch controls and
// starts one of two routines. Both await showFinishPage first, then open their own page and select
// a button on it. The mode comes from the preferences, read once to pick the routine and again to
// tell arcade from championship.
constexpr int kPageFinish = 10;
constexpr int kPageArcadeResults = 6;
constexpr int kPageChampionshipResults = 12;
constexpr int kPageNameEntry = 9;
constexpr std::string_view kSubmit = "Submit";  // the input module's press channel

} // namespace

void Game_Manager::RaceIsFinished() {
    if (inputModule)
        if (auto* module = inputModule->getComponent<vexa::StandaloneInputModule>())
            module->submitButton = std::string(kSubmit);
    if (canvasMobileInputs) canvasMobileInputs->setActive(false);
    const std::string mode =
        prefsOf(*this).getString(std::string(kWhich_GameMode), std::string(kWhich_GameMode_Default));
    // A mode other than these two takes the time trial path and ends at the name entry.
    if (mode == kGameMode_Arcade || mode == kGameMode_Championship) startRoutine("WinProcessARcade", WinProcessARcade());
    else startRoutine("WinProcessTimeTrial", WinProcessTimeTrial());
}

// The finish page for TimeBetweenCongratulationAndResultBoard seconds of unpaused play.
Routine Game_Manager::showFinishPage() {
    if (canvas_MainMenu) canvas_MainMenu->GoToOtherPageWithHisNumber(kPageFinish);
    float t = 0;
    // moveTowards lands exactly on its target, so the != test does end the loop. With a target of
    // 3 s and frames of 0.5 s, t gets there in six steps; paused frames leave it unchanged.
    while (t != TimeBetweenCongratulationAndResultBoard) {
        if (!b_Pause) t = vexa::mathf::moveTowards(t, TimeBetweenCongratulationAndResultBoard, time().deltaTime);
        co_await vexa::nextFrame();
    }
}

void Game_Manager::selectOnResults(GameObject* button) {
    if (!eventSystem || !button) return;
    if (auto* events = eventSystem->getComponent<vexa::EventSystem>()) events->setSelectedGameObject(button);
}

Routine Game_Manager::WinProcessARcade() {
    co_await showFinishPage();
    const std::string mode =
        prefsOf(*this).getString(std::string(kWhich_GameMode), std::string(kWhich_GameMode_Default));
    if (mode == kGameMode_Arcade) {
        if (canvas_MainMenu) canvas_MainMenu->GoToOtherPageWithHisNumber(kPageArcadeResults);
        selectOnResults(buttonRestartGame_FirstSelectedGameObject);
    } else if (mode == kGameMode_Championship) {
        if (canvas_MainMenu) canvas_MainMenu->GoToOtherPageWithHisNumber(kPageChampionshipResults);
        selectOnResults(buttonNextPage_FirstSelectedGameObjectChampionship);
    }
}

Routine Game_Manager::WinProcessTimeTrial() {
    co_await showFinishPage();
    if (canvas_MainMenu) canvas_MainMenu->GoToOtherPageWithHisNumber(kPageNameEntry);
    if (leaderboard) leaderboard->InitPlayerScore();
    selectOnResults(buttonValidateLetter_FirstSelectedGameObject);
}

} // namespace vexa_game
