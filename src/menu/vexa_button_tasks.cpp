/*
 * Switches up to three arrow objects from pointer and selection events: showing activates the
 * arrow whose index equals slotNumber and deactivates the other two, while hiding deactivates all
 * three.
 */
#include "menu/vexa_button_tasks.h"

#include "platform/assets/field_traits.h"

namespace vexa_game {

void Vexa_ButtonTasks::reflect(vexa::Fields<Vexa_ButtonTasks>& f) {
    f("objArrow_01", &Vexa_ButtonTasks::objArrow_01)("objArrow_02", &Vexa_ButtonTasks::objArrow_02)(
        "objArrow_03", &Vexa_ButtonTasks::objArrow_03)("slotNumber", &Vexa_ButtonTasks::slotNumber);
}

void Vexa_ButtonTasks::showOwnArrow() {
    // A slot outside 0 to 2 leaves the arrows as they are.
    if (slotNumber < 0 || slotNumber > 2) return;
    GameObject* arrows[] = {objArrow_01, objArrow_02, objArrow_03};
    for (int i = 0; i < 3; ++i)
        if (arrows[i]) arrows[i]->setActive(i == slotNumber);
}

void Vexa_ButtonTasks::hideArrows() {
    if (slotNumber < 0 || slotNumber > 2) return;
    for (GameObject* a : {objArrow_01, objArrow_02, objArrow_03})
        if (a) a->setActive(false);
}

} // namespace vexa_game
