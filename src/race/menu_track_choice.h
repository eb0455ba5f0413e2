#pragma once
// The track the main menu's track list has selected, as the best-times table reads it.
#include <optional>
#include <string>

namespace vexa {
class Engine;
}

namespace vexa_game {

struct MenuTrackChoice {
    std::string sceneName;
    std::string displayName;
};

// Nothing when the scene has no track list or its selection is out of range.
std::optional<MenuTrackChoice> menuTrackChoice(vexa::Engine& engine);

} // namespace vexa_game
