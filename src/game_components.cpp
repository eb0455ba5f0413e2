// Registers the game's components with the component registry.
#include "game_components.h"

#include "ai/ai_components.h"
#include "car/car_components.h"

namespace vexa_game {

void registerGameComponents() {
    registerAiComponents();
    registerCarComponents();
}

} // namespace vexa_game
