#include "input/input_components.h"

#include "input/default_inputs_values.h"
#include "input/init_mobile_inputs.h"
#include "input/pause_keys.h"
#include "input/setup_default_inputs.h"

namespace vexa_game {

void registerInputComponents() {
    auto& r = vexa::ComponentRegistry::global();
    r.addAsset<DefaultInputsValues>("DefaultInputsValues");
    r.add<SetupDefaultInputs>("SetupDefaultInputs");
    r.add<InitMobileInputs>("InitMobileInputs");
    r.add<PauseKeys>("PauseKeys");
}

} // namespace vexa_game
