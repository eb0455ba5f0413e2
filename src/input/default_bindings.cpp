// The default bindings and the binding table, as the race manager and the remapping screen use them.
#include "input/default_bindings.h"

#include <cstddef>
#include <string>

#include "platform/prefs/pref_store.h"

namespace vexa_game {

namespace {

// Its one user is loadBindings; builtIn works out the same index from the device by itself, so the
// order here must stay in step with it.
constexpr std::array<std::string_view, 2> kDevices = {kDevice_Desktop, kDevice_Pad};  // index as in kBuiltInBindings

// Anything other than kDevice_Pad gets the keyboard list; there is no third case and no failure
// for an unknown device.
std::vector<std::string>& deviceList(_ListOfInputs& player, std::string_view device) {
    return device == kDevice_Pad ? player.Gamepad : player.Desktop;
}
const std::vector<std::string>& deviceList(const _ListOfInputs& player, std::string_view device) {
    return device == kDevice_Pad ? player.Gamepad : player.Desktop;
}

// One binding: into the store, and into the table where it has that slot.
void put(vexa::PrefStore& prefs, BindingTable* table, int player, std::string_view device, int slot,
         std::string value) {
    // The table may be null or hold fewer players than the store; the store still gets the value.
    // The cast turns a player of 0 into a huge index, so the size check rejects it too.
    if (table && static_cast<std::size_t>(player - 1) < table->size()) {
        auto& list = deviceList((*table)[static_cast<std::size_t>(player - 1)], device);
        if (static_cast<std::size_t>(slot) < list.size()) list[static_cast<std::size_t>(slot)] = value;
    }
    // The move has to come last, because the table takes its copy of the value above.
    prefs.setString(bindingKey(player, device, slot), std::move(value));
}

// Checks no ranges: player must be 1 or 2 and slot 0 to 8. For example, player 2, Desktop, slot 1
// reads [1][0][1], which is "F".
std::string_view builtIn(int player, std::string_view device, int slot) {
    const std::size_t d = device == kDevice_Pad ? 1 : 0;
    return kBuiltInBindings[static_cast<std::size_t>(player - 1)][d][static_cast<std::size_t>(slot)];
}

// Both default sources pass through here, so they share the write order and the slots forced to
// "". valueOf is not called for a forced slot, so an asset that lacks only such slots reports no
// problem.
template <class ValueOf> void writeAll(vexa::PrefStore& prefs, BindingTable* table, ValueOf valueOf) {
    for (const BindingSlot& b : bindingWriteOrder())
        put(prefs, table, b.player, b.device, b.slot,
            bindingAlwaysEmpty(b.device, b.slot) ? std::string() : valueOf(b.player, b.device, b.slot));
}

} // namespace

const std::array<BindingSlot, 36>& bindingWriteOrder() {
    // Built once, on the first call. 2 players x 2 devices x 9 slots fill the 36 entries exactly,
    // so a change to kBindingActionCount must change the array size as well.
    static const std::array<BindingSlot, 36> order = [] {
        std::array<BindingSlot, 36> o{};
        std::size_t i = 0;
        for (int player = 1; player <= 2; ++player)
            for (std::string_view device : {kDevice_Pad, kDevice_Desktop})
                for (int slot = 0; slot < kBindingActionCount; ++slot) o[i++] = {player, device, slot};
        return o;
    }();
    return order;
}

// These are the same slots that hold "" in kBuiltInBindings, so the two must change together.
bool bindingAlwaysEmpty(std::string_view device, int slot) {
    if (device == kDevice_Pad) return slot == 4;
    return slot == 4 || slot == 6 || slot == 7 || slot == 8;
}

bool bindingsPresent(const vexa::PrefStore& prefs) { return prefs.hasKey(std::string(kBindingsPresentKey)); }

void writeAssetBindings(vexa::PrefStore& prefs, const DefaultInputsValues& asset, BindingTable* table,
                        const std::function<void(const std::string&)>& onProblem) {
    // Lives outside the lambda so that one asset gives one message, however many slots it lacks.
    bool reported = false;
    writeAll(prefs, table, [&](int player, std::string_view device, int slot) -> std::string {
        const auto p = static_cast<std::size_t>(player - 1);
        if (p < asset.ListOfInputs.size()) {
            const auto& list = deviceList(asset.ListOfInputs[p], device);
            // An entry that exists but is empty is used as it stands; only a missing entry falls
            // through to the built-in value.
            if (static_cast<std::size_t>(slot) < list.size()) return list[static_cast<std::size_t>(slot)];
        }
        // A short asset keeps the fixed defaults for what it lacks rather than unbinding them.
        if (!reported && onProblem) {
            const std::string name = asset.assetName.empty() ? "the default bindings asset" : asset.assetName;
            onProblem(name + ": no " + std::string(device == kDevice_Pad ? "Gamepad" : "Desktop") + " slot " +
                      std::to_string(slot) + " for player " + std::to_string(player) +
                      "; using the built-in defaults for missing slots");
            reported = true;
        }
        return std::string(builtIn(player, device, slot));
    });
}

void writeBuiltInBindings(vexa::PrefStore& prefs, BindingTable* table) {
    writeAll(prefs, table,
             [](int player, std::string_view device, int slot) { return std::string(builtIn(player, device, slot)); });
}

void writeDefaultBindings(vexa::PrefStore& prefs, const DefaultInputsValues* asset, BindingTable* table,
                          const std::function<void(const std::string&)>& onProblem) {
    if (asset) writeAssetBindings(prefs, *asset, table, onProblem);
    else writeBuiltInBindings(prefs, table);
}

// Never resizes a list, so the table must already have its players and slots; extra slots beyond
// kBindingActions keep their old text.
void loadBindings(const vexa::PrefStore& prefs, BindingTable& table) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        const int player = static_cast<int>(i) + 1;
        for (std::string_view device : kDevices) {
            auto& list = deviceList(table[i], device);
            for (std::size_t slot = 0; slot < list.size() && slot < kBindingActions.size(); ++slot)
                list[slot] = prefs.getString(bindingKey(player, device, kBindingActions[slot]),
                                             std::string(kBinding_Default));
        }
    }
}

} // namespace vexa_game
