#pragma once

namespace vexa_game {

// Makes the input-configuration components and assets known to scene and data files.
void registerInputComponents();

} // namespace vexa_game
