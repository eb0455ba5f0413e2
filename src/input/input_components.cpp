/*
 * Enters the input components and the bindings asset in the global component registry, each under
 * a fixed name. DefaultInputsValues goes through addAsset because it is a data asset and not a
 * component; the others are added as components.
 */
#include "input/input_components.h"

#include "input/check_for_inputs.h"
#include "input/default_inputs_values.h"
#include "input/init_mobile_inputs.h"
#include "input/mobile_buttons.h"
#include "input/pause_keys.h"
#include "input/setup_default_inputs.h"
#include "input/setup_inputs.h"
#include "input/show_on_touch_screen.h"
#include "input/update_car_setting_in_ui.h"

namespace vexa_game {

void registerInputComponents() {
    auto& r = vexa::ComponentRegistry::global();
    // The quoted names are the lookup keys, so they are independent of the C++ type names and must
    // match what the files say.
    r.addAsset<DefaultInputsValues>("DefaultInputsValues");
    r.add<SetupDefaultInputs>("SetupDefaultInputs");
    r.add<SetupInputs>("SetupInputs");
    r.add<InitMobileInputs>("InitMobileInputs");
    r.add<MobileButtons>("MobileButtons");
    r.add<PauseKeys>("PauseKeys");
    r.add<CheckForInputs>("CheckForInputs");
    r.add<ShowOnTouchScreen>("ShowOnTouchScreen");
    r.add<UpdateCarSettingInUI>("UpdateCarSettingInUI");
}

} // namespace vexa_game
