#pragma once

namespace vexa_game {

// Makes the language and settings components known to scene files.
void registerSettingsComponents();

} // namespace vexa_game
