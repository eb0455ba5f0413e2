/*
 * Ties the AI types to fixed string names in the global component registry; DifficultyTables goes
 * in through addAsset as a data asset, the others as components.
 */
#include "ai/ai_components.h"

#include "ai/car_ai.h"
#include "ai/check_other_car_collision.h"
#include "ai/difficulty_manager.h"
#include "ai/triggers_ai.h"

namespace vexa_game {

void registerAiComponents() {
    auto& r = vexa::ComponentRegistry::global();
    r.add<CarAI>("CarAI");
    r.add<DifficultyManager>("DifficultyManager");
    r.addAsset<DifficultyTables>("DifficultyTables");
    r.add<TriggersAI>("TriggersAI");
    r.add<CheckOtherCarCollision>("CheckOtherCarCollision");
}

} // namespace vexa_game
