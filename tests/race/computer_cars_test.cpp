// The cars drawn for computer slots before a race started without the selection page.
#include <gtest/gtest.h>

#include <set>

#include "race/computer_cars.h"
#include "state/pref_keys.h"

namespace vexa_game {
namespace {

// Slot lists of the given lengths; the draw only looks at how many cars a slot offers.
InventoryCar inventoryOf(std::initializer_list<size_t> lengths) {
    InventoryCar inv;
    for (size_t n : lengths) {
        ItemCar item;
        item.Cars.resize(n);
        inv.inventoryItem.push_back(item);
    }
    return inv;
}

TEST(ComputerCars, HumanSlotsKeepTheirChoiceAndOthersDrawWithinTheirLists) {
    // The lengths include the edge cases: slot 3 offers a single car, so only 0 will do, and slot
    // 4 offers none.
    const InventoryCar inv = inventoryOf({64, 64, 8, 1, 0, 3});
    for (int humans : {0, 1, 2}) {
        SCOPED_TRACE(humans);
        vexa::PrefStore prefs;
        // 99 lies outside even the longest list of 64, so a slot that still holds it was not drawn
        // for.
        for (int slot = 0; slot < 6; ++slot) prefs.setInt(carLastSelectionKey(slot), 99);
        drawComputerCars(prefs, inv, humans, 7);
        for (int slot = 0; slot < 6; ++slot) {
            const int chosen = prefs.getInt(carLastSelectionKey(slot));
            const size_t count = inv.inventoryItem[static_cast<size_t>(slot)].Cars.size();
            // Slots below the human count, and slots with nothing to offer, must keep what was
            // stored.
            if (slot < humans || count == 0) EXPECT_EQ(chosen, 99) << "slot " << slot;
            else EXPECT_LT(static_cast<size_t>(chosen), count) << "slot " << slot;
        }
    }
}

TEST(ComputerCars, TheSameSeedDrawsTheSameCarsAndTheDrawVaries) {
    const InventoryCar inv = inventoryOf({64, 64, 8, 8, 8, 8, 8, 8});
    // Each draw starts from empty preferences, so equal results can only come from the seed. Slot
    // 0 is the human's and is left out of the list.
    const auto draw = [&](uint32_t seed) {
        vexa::PrefStore prefs;
        drawComputerCars(prefs, inv, 1, seed);
        std::vector<int> cars;
        for (int slot = 1; slot < 8; ++slot) cars.push_back(prefs.getInt(carLastSelectionKey(slot)));
        return cars;
    };
    EXPECT_EQ(draw(3), draw(3));
    std::set<std::vector<int>> seen;
    for (uint32_t seed = 1; seed <= 5; ++seed) seen.insert(draw(seed));
    // Two different line-ups among five seeds are enough, so the test does not depend on what a
    // particular seed gives.
    EXPECT_GT(seen.size(), 1u);
}

} // namespace
} // namespace vexa_game
