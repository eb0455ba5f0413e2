/*
 * Switches its object off on waking unless the inventory's b_mobile flag is set or the input
 * service reports a touch screen; a missing inventory or service counts as no.
 */
#include "input/show_on_touch_screen.h"

#include "platform/assets/field_traits.h"
#include "platform/input/input_service.h"
#include "race/inventory_car.h"

namespace vexa_game {

void ShowOnTouchScreen::reflect(vexa::Fields<ShowOnTouchScreen>& f) {
    f("inventoryItemCar", &ShowOnTouchScreen::inventoryItemCar);
}

void ShowOnTouchScreen::awake() {
    const auto* input = engine().findModule<vexa::InputService>();
    const bool touch = (inventoryItemCar && inventoryItemCar->b_mobile) || (input && input->touchScreen());
    if (!touch) gameObject().setActive(false);
}

} // namespace vexa_game
