#pragma once

namespace vexa_game {

// Makes the race components and assets known to scene and data files.
void registerRaceComponents();

} // namespace vexa_game
