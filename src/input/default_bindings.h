#pragma once
// Writing the 36 default bindings and reading them back into a binding table. Shared by the
// race manager and the remapping screen, which pass their own table (or none).
#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "input/default_inputs_values.h"
#include "state/pref_keys.h"

namespace vexa {
class PrefStore;
}

namespace vexa_game {

using BindingTable = std::vector<_ListOfInputs>;  // entry 0 player 1, entry 1 player 2

// The built-in defaults, [player - 1][0 Desktop, 1 Pad][action slot].
inline constexpr std::array<std::array<std::array<std::string_view, kBindingActionCount>, 2>, 2> kBuiltInBindings = {{
    {{{"LeftArrow", "RightArrow", "UpArrow", "DownArrow", "", "H", "", "", ""},
      {"Joystick1Axis1", "Joystick1Axis1", "Joystick1Axis6", "Joystick1Axis5", "", "Joystick1Button19",
       "Joystick1Button16", "Joystick1Button17", "Joystick1Button9"}}},
    {{{"S", "F", "E", "D", "", "C", "", "", ""},
      {"Joystick2Axis1", "Joystick2Axis1", "Joystick2Axis6", "Joystick2Axis5", "", "Joystick2Button19",
       "Joystick2Button16", "Joystick2Button17", "Joystick2Button9"}}},
}};

// One binding of the default set.
struct BindingSlot {
    int player;               // 1 or 2
    std::string_view device;  // kDevice_Desktop or kDevice_Pad
    int slot;                 // action slot 0..8
};
// The order defaults are written in: player 1 Pad, player 1 Desktop, player 2 Pad, player 2
// Desktop, each slots 0 to 8.
const std::array<BindingSlot, 36>& bindingWriteOrder();

// Slots whose default is always "" whatever the asset holds.
bool bindingAlwaysEmpty(std::string_view device, int slot);

// Bindings count as present once "PP_1_Desktop_Left" exists.
bool bindingsPresent(const vexa::PrefStore& prefs);

// From the asset (InputsData), in the order P1 Pad, P1 Desktop, P2 Pad, P2 Desktop, slots 0-8.
// Slots the asset lacks fall back to the built-in value; `onProblem` hears about it once.
void writeAssetBindings(vexa::PrefStore& prefs, const DefaultInputsValues& asset, BindingTable* table = nullptr,
                        const std::function<void(const std::string&)>& onProblem = {});
// From the built-in table (InputsNoData), same order.
void writeBuiltInBindings(vexa::PrefStore& prefs, BindingTable* table = nullptr);
// DefaultInputsParameters: the asset when there is one, else the built-in table.
void writeDefaultBindings(vexa::PrefStore& prefs, const DefaultInputsValues* asset, BindingTable* table = nullptr,
                          const std::function<void(const std::string&)>& onProblem = {});

// LoadInputsValues: every existing slot of the table takes its stored string ("" when missing).
void loadBindings(const vexa::PrefStore& prefs, BindingTable& table);

} // namespace vexa_game
