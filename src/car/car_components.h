#pragma once

namespace vexa_game {

// Makes the car's components and assets known to scene and data files.
void registerCarComponents();

} // namespace vexa_game
