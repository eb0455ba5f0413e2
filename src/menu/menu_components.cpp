#include "menu/menu_components.h"

#include "menu/menu_manager.h"

namespace vexa_game {

void registerMenuComponents() { vexa::ComponentRegistry::global().add<Menu_Manager>("Menu_Manager"); }

} // namespace vexa_game
