/*
 * Ties the names "ListOfInputs", "Desktop" and "Gamepad" to the members that hold each player's
 * default bindings.
 */
#include "input/default_inputs_values.h"

#include "platform/assets/field_traits.h"

namespace vexa_game {

void _ListOfInputs::reflect(vexa::Fields<_ListOfInputs>& f) {
    f("Desktop", &_ListOfInputs::Desktop)("Gamepad", &_ListOfInputs::Gamepad);
}

void DefaultInputsValues::reflect(vexa::Fields<DefaultInputsValues>& f) {
    f("ListOfInputs", &DefaultInputsValues::ListOfInputs);
}

} // namespace vexa_game
