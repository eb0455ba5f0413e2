// Fields of the car inventory and the global settings, by the names data files use.
#include "platform/assets/field_traits.h"
#include "race/inventory_car.h"
#include "race/inventory_global_prefs.h"

namespace vexa_game {

void ItemCar::reflect(vexa::Fields<ItemCar>& f) { f("Cars", &ItemCar::Cars); }

void InventoryCar::reflect(vexa::Fields<InventoryCar>& f) {
    f("inventoryItem", &InventoryCar::inventoryItem)("b_mobile", &InventoryCar::b_mobile)(
        "mobileMaxSpeedOffset", &InventoryCar::mobileMaxSpeedOffset)(
        "mobileWheelStearingOffsetReactivity", &InventoryCar::mobileWheelStearingOffsetReactivity)(
        "b_Countdown", &InventoryCar::b_Countdown)("b_LapCounter", &InventoryCar::b_LapCounter);
}

// list_Cars and list_playerType stay out of files: nothing reads them, and a data file
// cannot point into a scene.
void ItemGlobalPrefs::reflect(vexa::Fields<ItemGlobalPrefs>& f) {
    f("b_TestMode", &ItemGlobalPrefs::b_TestMode)("Canvas_TestMode", &ItemGlobalPrefs::Canvas_TestMode);
}

void InventoryGlobalPrefs::reflect(vexa::Fields<InventoryGlobalPrefs>& f) {
    f("inventoryItem", &InventoryGlobalPrefs::inventoryItem);
}

} // namespace vexa_game
