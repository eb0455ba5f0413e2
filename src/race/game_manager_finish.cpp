// The end of the race for the human players: the finish page, then the results page.
#include "menu/menu_manager.h"
#include "race/game_manager.h"
#include "state/pref_keys.h"

namespace vexa_game {

namespace {

constexpr int kPageFinish = 10;
constexpr int kPageArcadeResults = 6;
constexpr int kPageChampionshipResults = 12;
constexpr int kPageNameEntry = 9;

} // namespace

void Game_Manager::RaceIsFinished() {
    if (canvasMobileInputs) canvasMobileInputs->setActive(false);
    const std::string mode =
        prefsOf(*this).getString(std::string(kWhich_GameMode), std::string(kWhich_GameMode_Default));
    if (mode == kGameMode_Arcade || mode == kGameMode_Championship) startRoutine("WinProcessARcade", WinProcessARcade());
    else startRoutine("WinProcessTimeTrial", WinProcessTimeTrial());
}

// The finish page for TimeBetweenCongratulationAndResultBoard seconds of unpaused play.
Routine Game_Manager::showFinishPage() {
    if (canvas_MainMenu) canvas_MainMenu->GoToOtherPageWithHisNumber(kPageFinish);
    float t = 0;
    while (t != TimeBetweenCongratulationAndResultBoard) {
        if (!b_Pause) t = vexa::mathf::moveTowards(t, TimeBetweenCongratulationAndResultBoard, time().deltaTime);
        co_await vexa::nextFrame();
    }
}

Routine Game_Manager::WinProcessARcade() {
    co_await showFinishPage();
    const std::string mode =
        prefsOf(*this).getString(std::string(kWhich_GameMode), std::string(kWhich_GameMode_Default));
    if (!canvas_MainMenu) co_return;
    if (mode == kGameMode_Arcade) canvas_MainMenu->GoToOtherPageWithHisNumber(kPageArcadeResults);
    else if (mode == kGameMode_Championship) canvas_MainMenu->GoToOtherPageWithHisNumber(kPageChampionshipResults);
}

Routine Game_Manager::WinProcessTimeTrial() {
    co_await showFinishPage();
    if (canvas_MainMenu) canvas_MainMenu->GoToOtherPageWithHisNumber(kPageNameEntry);
}

} // namespace vexa_game
