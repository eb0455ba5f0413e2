// Registers the game's components with the component registry.
#include "game_components.h"

#include "ai/ai_components.h"
#include "car/car_components.h"
#include "career/career_components.h"
#include "championship/championship_components.h"
#include "input/input_components.h"
#include "menu/menu_components.h"
#include "platform/assets/component_registry.h"
#include "race/race_components.h"
#include "settings/settings_components.h"
#include "state/scene_names.h"

namespace vexa_game {

namespace {

// Adding a component to a group's register function is enough; a new group needs its own call
// here.
void registerOnce() {
    vexa::registerPlatformComponents();
    nameGameLayers();
    registerAiComponents();
    registerCarComponents();
    registerCareerComponents();
    registerChampionshipComponents();
    registerInputComponents();
    registerMenuComponents();
    registerRaceComponents();
    registerSettingsComponents();
}

} // namespace

void registerGameComponents() {
    // A function-local static is initialised once, even with concurrent first calls. The comma
    // expression runs the void function and yields a bool to store, and the cast marks the
    // variable as used.
    static const bool registered = (registerOnce(), true);
    (void)registered;
}

} // namespace vexa_game
