#pragma once
// Global settings; only entry 0 of the list is used.
#include <memory>
#include <vector>

#include "game_base.h"
#include "platform/assets/component_registry.h"

namespace vexa_game {

struct ItemGlobalPrefs {
    static void reflect(vexa::Fields<ItemGlobalPrefs>& f);

    bool b_TestMode = false;  // race the cars already placed in the scene
    std::vector<GameObject*> list_Cars;  // designer aid, not read
    std::vector<bool> list_playerType;   // designer aid, not read
    std::shared_ptr<const vexa::Prefab> Canvas_TestMode;  // panel shown in test mode; optional
};

class InventoryGlobalPrefs : public vexa::DataAsset {
public:
    static void reflect(vexa::Fields<InventoryGlobalPrefs>& f);

    std::vector<ItemGlobalPrefs> inventoryItem;
};

} // namespace vexa_game
