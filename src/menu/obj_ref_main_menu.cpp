/*
 * Binds the holder's fields to the names used in scene data; other components read the fields
 * directly, so there is no further behaviour here.
 */
#include "menu/obj_ref_main_menu.h"

#include "platform/assets/field_traits.h"

namespace vexa_game {

void objRef_MainMenu::reflect(vexa::Fields<objRef_MainMenu>& f) {
    f("carSelection_J4Plus", &objRef_MainMenu::carSelection_J4Plus)(
        "J4Plus_J2_Camera3D", &objRef_MainMenu::J4Plus_J2_Camera3D)("showOnlyP1andP2",
                                                                    &objRef_MainMenu::showOnlyP1andP2)(
        "showMoreThan4Cars", &objRef_MainMenu::showMoreThan4Cars);
}

} // namespace vexa_game
