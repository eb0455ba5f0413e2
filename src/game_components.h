#pragma once

namespace vexa_game {

// Makes every game component known to scene and prefab files.
void registerGameComponents();

} // namespace vexa_game
