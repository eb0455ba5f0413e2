#pragma once

namespace vexa_game {

// Makes every game and engine component, and the game's layer names, known to scene and
// prefab files; the first call in a process registers them, later calls find them there.
void registerGameComponents();

} // namespace vexa_game
