#include "menu/menu_components.h"

#include "menu/manage_audio.h"
#include "menu/menu_manager.h"

namespace vexa_game {

void registerMenuComponents() {
    auto& r = vexa::ComponentRegistry::global();
    r.add<Menu_Manager>("Menu_Manager");
    r.add<ManageAudio>("ManageAudio");
}

} // namespace vexa_game
