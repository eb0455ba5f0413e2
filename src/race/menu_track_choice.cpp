/*
 * Reads the main menu's current selection anew on each call and copies its names out, so the
 * result does not depend on the menu staying loaded.
 */
#include "race/menu_track_choice.h"

#include "menu/main_menu.h"
#include "platform/core/engine.h"
#include "state/scene_names.h"

namespace vexa_game {

std::optional<MenuTrackChoice> menuTrackChoice(vexa::Engine& engine) {
    GameObject* o = engine.find(kObject_ScrollMenu_Manager);
    const MainMenu* list = o ? o->getComponent<MainMenu>() : nullptr;
    if (!list || list->CurrentScene < 0 || list->CurrentScene >= list->trackCount()) return std::nullopt;
    const size_t i = static_cast<size_t>(list->CurrentScene);
    // With three scenes but two table names, index 2 shows its scene name.
    return MenuTrackChoice{list->SceneName[i], i < list->TableName.size() ? list->TableName[i] : list->SceneName[i]};
}

} // namespace vexa_game
