/*
 * Lets scene data fill the component's SeeInspector flag and its shared pointer to the default
 * bindings asset.
 */
#include "input/setup_default_inputs.h"

#include "input/default_inputs_values.h"
#include "platform/assets/field_traits.h"

namespace vexa_game {

void SetupDefaultInputs::reflect(vexa::Fields<SetupDefaultInputs>& f) {
    f("SeeInspector", &SetupDefaultInputs::SeeInspector)("defaultInputsValues", &SetupDefaultInputs::defaultInputsValues);
}

} // namespace vexa_game
