/*
 * Handles the pause menu's buttons by switching the page, toggling the race-wide pause or loading
 * a scene. Resume builds on Close, which does the page and selection part alone.
 */
#include "race/pause_menu_buttons.h"

#include "menu/menu_manager.h"
#include "platform/assets/field_traits.h"
#include "platform/core/scene_manager.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_system.h"
#include "race/pause_manager.h"
#include "state/scene_names.h"

namespace vexa_game {

namespace {
constexpr std::string_view kMenuScene = "Menu";
} // namespace

void PauseMenuButtons::reflect(vexa::Fields<PauseMenuButtons>& f) {
    f("canvas_MainMenu", &PauseMenuButtons::canvas_MainMenu)("racePage", &PauseMenuButtons::racePage);
}

void PauseMenuButtons::Resume() {
    // PauseGame flips the state, so this resumes a race only if it is paused; called on a running
    // race it would pause it.
    if (GameObject* o = engine().find(kObject_PauseManager))
        if (auto* pause = o->getComponent<PauseManager>()) pause->PauseGame();
    Close();
}

void PauseMenuButtons::Close() {
    if (canvas_MainMenu) canvas_MainMenu->GoToOtherPageWithHisNumber(racePage);
    if (auto* ui = engine().findModule<vexa::UiSystem>())
        if (vexa::EventSystem* events = ui->eventSystem()) events->setSelectedGameObject(nullptr);
}

void PauseMenuButtons::Restart() {
    vexa::SceneManager& scenes = engine().scenes();
    // A refused load leaves a log message as the only result.
    if (!scenes.loadScene(scenes.activeSceneName()))
        print("PauseMenuButtons: the scene '" + scenes.activeSceneName() + "' is not in the build list");
}

void PauseMenuButtons::MainMenu() {
    vexa::SceneManager& scenes = engine().scenes();
    if (scenes.loadScene(kMenuScene)) return;
    print("PauseMenuButtons: no scene 'Menu' in the build list; loading the first scene");
    // Index 0 is the fallback when loading by name is refused.
    scenes.loadScene(0);
}

} // namespace vexa_game
