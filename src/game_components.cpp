// Registers the game's components with the component registry.
#include "game_components.h"

namespace vexa_game {

void registerGameComponents() {}

} // namespace vexa_game
