/*
 * Copies the button's whole navigation, replaces one target in the copy and writes it back, so
 * everything else in it is kept. A null button or an unknown direction returns before the write,
 * while a null target is stored as given.
 */
#include "input/vexa_change_button_navigation.h"

#include "platform/ui/selectable.h"

namespace vexa_game {

void Vexa_ChangeButtonNavigation::Vexa_NewButtonNavigation(vexa::Selectable* btn_01,
                                                           vexa::Selectable* btn_02_NewNavigation,
                                                           std::string_view whichDirection) const {
    if (!btn_01) return;
    vexa::Navigation nav = btn_01->navigation;
    if (whichDirection == "Up") nav.selectOnUp = btn_02_NewNavigation;
    else if (whichDirection == "Down") nav.selectOnDown = btn_02_NewNavigation;
    else if (whichDirection == "Left") nav.selectOnLeft = btn_02_NewNavigation;
    else if (whichDirection == "Right") nav.selectOnRight = btn_02_NewNavigation;
    else return;
    btn_01->navigation = nav;
}

} // namespace vexa_game
