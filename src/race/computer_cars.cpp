/*
 * Stores a random car index for each roster slot from humanSlots up, leaving the stored value
 * alone where a slot has no cars.
 */
#include "race/computer_cars.h"

#include <algorithm>
#include <string>

#include "platform/core/random.h"
#include "state/pref_keys.h"

namespace vexa_game {

void drawComputerCars(vexa::PrefStore& prefs, const InventoryCar& inventory, int humanSlots, uint32_t raceSeed) {
    vexa::Random random(raceSeed ^ 0x9e3779b9u);
    const int slots = static_cast<int>(inventory.inventoryItem.size());
    // A negative humanSlots counts as 0, so the index below cannot go negative.
    for (int slot = std::max(0, humanSlots); slot < slots; ++slot) {
        const int count = static_cast<int>(inventory.inventoryItem[static_cast<size_t>(slot)].Cars.size());
        if (count == 0) continue;  // the roster reports an empty slot itself
        prefs.setInt(carLastSelectionKey(slot), random.range(0, count));
    }
}

} // namespace vexa_game
