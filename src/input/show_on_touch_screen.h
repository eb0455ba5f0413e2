#pragma once
// Shows its object (the touch-control canvas) only in touch play: when the car inventory asks
// for the mobile set-up or the player plays on a touch screen (--touch).
#include <memory>

#include "game_base.h"

namespace vexa_game {

class InventoryCar;

class ShowOnTouchScreen : public Component {
public:
    static void reflect(vexa::Fields<ShowOnTouchScreen>& f);

    std::shared_ptr<InventoryCar> inventoryItemCar;

    void awake() override;
};

} // namespace vexa_game
