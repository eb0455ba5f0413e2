#include "race/menu_track_choice.h"

namespace vexa_game {

// No scene of this build carries the menu's track list, so nothing is selected.
std::optional<MenuTrackChoice> menuTrackChoice(vexa::Engine&) { return std::nullopt; }

} // namespace vexa_game
