/*
 * Waits for the end of the frame, empties the championship's list of scores, then picks the
 * opening page from two stored values: the on-track flag and the game mode. The flag is read
 * before it is cleared, so one return from a race is used up by one opening of the menu. The mode
 * also decides which widgets stay visible.
 */
#include "menu/main_menu_init.h"

#include "championship/championship_m.h"
#include "menu/main_menu_pages.h"
#include "menu/menu_manager.h"
#include "platform/assets/field_traits.h"
#include "platform/ui/event_system.h"
#include "state/pref_keys.h"

namespace vexa_game {

void MainMenuInit::reflect(vexa::Fields<MainMenuInit>& f) {
    f("menuManager", &MainMenuInit::menuManager)("eventSystem", &MainMenuInit::eventSystem)(
        "Case01_FirstSelectedGameObject", &MainMenuInit::Case01_FirstSelectedGameObject)(
        "Case02_FirstSelectedGameObject", &MainMenuInit::Case02_FirstSelectedGameObject)(
        "leaderboard", &MainMenuInit::leaderboard)("leaderboardShadow", &MainMenuInit::leaderboardShadow)(
        "difficulty_01", &MainMenuInit::difficulty_01)("difficulty_02", &MainMenuInit::difficulty_02)(
        "difficulty_03", &MainMenuInit::difficulty_03)("difficulty_04", &MainMenuInit::difficulty_04);
}

void MainMenuInit::awake() { startRoutine("Vexa_Init", Vexa_Init()); }

// The page is switched first so that the object to select is already active. A missing manager
// does not prevent the selection, and a null object leaves the selection alone.
void MainMenuInit::showPage(int page, GameObject* select) {
    if (menuManager) menuManager->GoToOtherPageWithHisNumber(page);
    if (select && eventSystem) eventSystem->setSelectedGameObject(select);
}

vexa::Routine MainMenuInit::Vexa_Init() {
    co_await vexa::endOfFrame();
    // The championship manager lives across scenes; the menu is usable without one.
    if (championshipM* champ = championshipM::instance) {
        champ->currentTrackInTheList = 0;
        champ->listScore.clear();
    } else {
        warn("MainMenuInit: no championship manager; the championship in progress is not reset");
    }

    PrefStore& prefs = prefsOf(*this);
    const std::string mode = prefs.getString(std::string(kWhich_GameMode), std::string(kWhich_GameMode_Default));
    // A flag other than 1 wins over the mode: with 0 and Championship stored, page 0 opens; with 1
    // and Championship, page 11.
    if (prefs.getInt(std::string(kWeAreOnTrack), kWeAreOnTrack_Default) != 1) {
        print("Start On hub Menu");
        showPage(kMainMenuPage_Start, Case02_FirstSelectedGameObject);
    } else if (mode == kGameMode_OnlineMultiPlayer) {
        showPage(kMainMenuPage_Start, Case02_FirstSelectedGameObject);
    } else if (mode == kGameMode_Championship) {
        showPage(kMainMenuPage_Championship, nullptr);  // that page places its own selection
    } else {
        showPage(kMainMenuPage_AfterRace, Case01_FirstSelectedGameObject);
    }
    prefs.setInt(std::string(kWeAreOnTrack), 0);

    // This depends on the mode alone, so it applies even when the start page was chosen.
    const bool timeTrial = mode == kGameMode_TimeTrial;
    for (GameObject* o : {leaderboard, leaderboardShadow})
        if (o) o->setActive(timeTrial);
    for (GameObject* o : {difficulty_01, difficulty_02, difficulty_03, difficulty_04})
        if (o) o->setActive(!timeTrial);
}

} // namespace vexa_game
