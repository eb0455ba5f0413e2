// Registers the game's components with the component registry.
#include "game_components.h"

namespace vexa_game {

// The race subsystems register here once they build together; until then the
// game library carries only the headless race report.
void registerGameComponents() {}

} // namespace vexa_game
