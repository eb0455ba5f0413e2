#pragma once

namespace vexa_game {

// Makes the championship components and assets known to scene and data files.
void registerChampionshipComponents();

} // namespace vexa_game
