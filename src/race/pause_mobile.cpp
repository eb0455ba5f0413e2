#include "race/pause_mobile.h"

#include "menu/menu_manager.h"
#include "platform/assets/field_traits.h"
#include "race/pause_manager.h"
#include "state/pref_keys.h"
#include "state/scene_names.h"

namespace vexa_game {

namespace {
constexpr int kPagePause = 0;
constexpr int kPageOnlinePause = 15;
} // namespace

void PauseMobile::reflect(vexa::Fields<PauseMobile>& f) {
    f("canvas_MainMenu", &PauseMobile::canvas_MainMenu)("eventSystem", &PauseMobile::eventSystem);
}

void PauseMobile::DisplayUIPauseMenu() {
    eventSystem = engine().find(kObject_EventSystem);
    // Selecting "btn_Sound" / "btn_ResumeOnline" happens through the event system's navigation.
    if (prefsOf(*this).getString(std::string(kWhich_GameMode), std::string(kWhich_GameMode_Default)) !=
        kGameMode_OnlineMultiPlayer) {
        if (canvas_MainMenu) canvas_MainMenu->GoToOtherPageWithHisNumber(kPagePause);
        if (GameObject* o = engine().find(kObject_PauseManager))
            if (PauseManager* pause = o->getComponent<PauseManager>()) pause->PauseGame();
    } else if (canvas_MainMenu) {
        canvas_MainMenu->GoToOtherPageWithHisNumber(kPageOnlinePause);  // online play is never paused
    }
}

} // namespace vexa_game
