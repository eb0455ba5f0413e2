#pragma once
// The car inventory: the car templates offered per roster slot and the race-wide switches.
#include <memory>
#include <vector>

#include "game_base.h"
#include "platform/assets/component_registry.h"

namespace vexa_game {

// The cars offered for one roster slot, in the order the menus show them.
struct ItemCar {
    static void reflect(vexa::Fields<ItemCar>& f);

    std::vector<std::shared_ptr<const vexa::Prefab>> Cars;
};

class InventoryCar : public vexa::DataAsset {
public:
    static void reflect(vexa::Fields<InventoryCar>& f);

    std::vector<ItemCar> inventoryItem;  // one per roster slot; entry 0 must hold a car
    bool b_mobile = false;               // touch controls: every car gets the mobile offsets
    float mobileMaxSpeedOffset = 0;      // units/s, copied into offsetSpeedForMobile
    float mobileWheelStearingOffsetReactivity = 0;  // copied into offsetRotationForMobile
    bool b_Countdown = true;             // races start with a countdown
    bool b_LapCounter = true;            // the lap counter detects finishes
};

} // namespace vexa_game
