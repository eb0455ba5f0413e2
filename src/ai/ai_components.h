#pragma once

namespace vexa_game {

// Registers the AI driver, its difficulty tables, trigger zones and side-contact component.
void registerAiComponents();

} // namespace vexa_game
