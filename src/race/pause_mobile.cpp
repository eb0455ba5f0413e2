/*
 * Looks up the event system on each press and passes it with the page switcher to openPauseMenu;
 * if the object is not found, the menu still opens, but without a selected button.
 */
#include "race/pause_mobile.h"

#include "menu/menu_manager.h"
#include "platform/assets/field_traits.h"
#include "platform/ui/event_system.h"
#include "race/pause_menu.h"
#include "state/scene_names.h"

namespace vexa_game {

void PauseMobile::reflect(vexa::Fields<PauseMobile>& f) {
    f("canvas_MainMenu", &PauseMobile::canvas_MainMenu)("eventSystem", &PauseMobile::eventSystem);
}

void PauseMobile::DisplayUIPauseMenu() {
    eventSystem = engine().find(kObject_EventSystem);
    openPauseMenu(engine(), canvas_MainMenu, eventSystem ? eventSystem->getComponent<vexa::EventSystem>() : nullptr);
}

} // namespace vexa_game
