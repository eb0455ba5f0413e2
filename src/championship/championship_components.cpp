#include "championship/championship_components.h"

#include "championship/championship_inventory.h"
#include "championship/championship_m.h"

namespace vexa_game {

void registerChampionshipComponents() {
    auto& r = vexa::ComponentRegistry::global();
    r.addAsset<championshipInventory>("championshipInventory");
    r.add<championshipM>("championshipM");
}

} // namespace vexa_game
