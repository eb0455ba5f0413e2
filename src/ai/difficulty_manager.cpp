// Difficulty tables: only data, read by the AI drivers.
#include "ai/difficulty_manager.h"

#include "platform/assets/field_traits.h"

namespace vexa_game {

void _difficulties::reflect(vexa::Fields<_difficulties>& f) {
    f("addGlobalSpeedOffset", &_difficulties::addGlobalSpeedOffset)(
        "waypointSuccesRate", &_difficulties::waypointSuccesRate)("waypointMinTarget", &_difficulties::waypointMinTarget)(
        "waypointMaxTarget", &_difficulties::waypointMaxTarget)("speedSuccesRate", &_difficulties::speedSuccesRate)(
        "speedOffset", &_difficulties::speedOffset)("rotationSuccesRate", &_difficulties::rotationSuccesRate)(
        "rotationOffset", &_difficulties::rotationOffset);
}

void DifficultyTables::reflect(vexa::Fields<DifficultyTables>& f) {
    f("difficulties", &DifficultyTables::difficulties);
}

void DifficultyManager::reflect(vexa::Fields<DifficultyManager>& f) {
    f("difficulties", &DifficultyManager::difficulties)("difficultyTables", &DifficultyManager::difficultyTables);
}

// Tables set in the scene win over the shared ones. With no shared tables either, the list stays
// empty, so a reader has to check its size before indexing it by difficulty.
void DifficultyManager::awake() {
    // The assignment copies the whole list, so later changes to this component's tables leave the
    // shared asset as it was.
    if (difficulties.empty() && difficultyTables) difficulties = difficultyTables->difficulties;
}

} // namespace vexa_game
