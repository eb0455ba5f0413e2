#pragma once

namespace vexa {
class Engine;
class UiActions;
}

namespace vexa_game {

// The game's operations that scene files may wire to widget events ("onClick", "onValueChanged").
void addGameUiActions(vexa::UiActions& actions);

// What an engine needs before it loads the game's scenes: the track builder and the widget actions.
void prepareGameEngine(vexa::Engine& engine);

} // namespace vexa_game
