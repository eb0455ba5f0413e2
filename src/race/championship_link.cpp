/*
 * Looks the championship manager up by object name on each call; a missing object or component
 * gives nullptr.
 */
#include "race/championship_link.h"

#include "championship/championship_m.h"
#include "state/scene_names.h"

namespace vexa_game {

championshipM* findChampionshipManager(Engine& engine) {
    GameObject* o = engine.find(kObject_championshipManager);
    return o ? o->getComponent<championshipM>() : nullptr;
}

} // namespace vexa_game
