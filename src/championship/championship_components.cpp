/*
 * Registers the two championship data assets and the three components with the global registry.
 * Each string is the name its type is registered under, so renaming one means changing the files
 * that use it too.
 */
#include "championship/championship_components.h"

#include "championship/championship_inventory.h"
#include "championship/championship_m.h"
#include "championship/inventory_online_tracks.h"
#include "championship/menu_transition.h"
#include "championship/v2_championship.h"

namespace vexa_game {

void registerChampionshipComponents() {
    auto& r = vexa::ComponentRegistry::global();
    r.addAsset<championshipInventory>("championshipInventory");
    r.addAsset<inventoryOnlineTracks>("inventoryOnlineTracks");
    r.add<championshipM>("championshipM");
    r.add<v2_Championship>("v2_Championship");
    r.add<MenuTransition>("MenuTransition");
}

} // namespace vexa_game
