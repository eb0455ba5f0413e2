/*
 * Adds one asset type and two components to the global registry, each under a string equal to its
 * class name.
 */
#include "settings/settings_components.h"

#include "settings/langues_system.h"
#include "settings/set_lnague_text.h"

namespace vexa_game {

void registerSettingsComponents() {
    auto& r = vexa::ComponentRegistry::global();
    r.addAsset<LanguesTables>("LanguesTables");
    r.add<LanguesSystem>("LanguesSystem");
    r.add<Set_Lnague_Text>("Set_Lnague_Text");
}

} // namespace vexa_game
