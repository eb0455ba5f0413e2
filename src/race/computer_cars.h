#pragma once
// Cars for the computer-driven roster slots, drawn as the car-selection page does when it opens.
#include <cstdint>

#include "platform/prefs/pref_store.h"
#include "race/inventory_car.h"

namespace vexa_game {

// Slots below `humanSlots` keep the players' stored choices; every other slot of the
// inventory gets a random car from its own list, stored under its selection key. The draw
// has a stream of its own made from the race's seed, so it does not shift the race's random values.
void drawComputerCars(vexa::PrefStore& prefs, const InventoryCar& inventory, int humanSlots, uint32_t raceSeed);

} // namespace vexa_game
