/*
 * Picks the pause page from the stored game mode, moves the pad's selection to a button on it and,
 * outside online play, calls the race-wide pause. That pause is a toggle, so opening the menu
 * while the race is already paused would set it running again.
 */
#include "race/pause_menu.h"

#include <string>

#include "menu/menu_manager.h"
#include "platform/ui/event_system.h"
#include "race/pause_manager.h"
#include "state/pref_keys.h"
#include "state/scene_names.h"

namespace vexa_game {

namespace {
constexpr int kPagePause = 0;
constexpr int kPageOnlinePause = 15;
constexpr std::string_view kSubmit = "Submit";  // the input module's press channel
} // namespace

void selectForPad(vexa::EventSystem* events, GameObject* object) {
    if (!events || !object) return;
    events->setSelectedGameObject(object);
    if (auto* module = events->inputModule()) module->submitButton = std::string(kSubmit);
}

void openPauseMenu(Engine& engine, Menu_Manager* pages, vexa::EventSystem* events) {
    const std::string mode = prefsOf(engine).getString(std::string(kWhich_GameMode), std::string(kWhich_GameMode_Default));
    if (mode == kGameMode_OnlineMultiPlayer) {
        if (pages) pages->GoToOtherPageWithHisNumber(kPageOnlinePause);
        selectForPad(events, engine.find(kObject_btn_ResumeOnline));  // online play is never paused
        return;
    }
    // Without a page switcher there is no page and no selection, but the race is still paused
    // below.
    if (pages) {
        pages->GoToOtherPageWithHisNumber(kPagePause);
        selectForPad(events, engine.find(kObject_btn_Sound));
    }
    if (GameObject* o = engine.find(kObject_PauseManager))
        if (auto* pause = o->getComponent<PauseManager>()) pause->PauseGame();
}

} // namespace vexa_game
