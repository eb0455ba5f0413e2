#pragma once
// The championship manager on the scene object "championshipManager", for the results board and
// its preview, which call its operations directly.
#include "game_base.h"

namespace vexa_game {

class championshipM;

// The manager on the scene object "championshipManager", or nullptr.
championshipM* findChampionshipManager(Engine& engine);

} // namespace vexa_game
