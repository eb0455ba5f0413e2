/*
 * Binds the race manager and both label references to their reflected names; no speed is written
 * here.
 */
#include "car/kmh.h"

#include "platform/assets/field_traits.h"
#include "platform/ui/text.h"
#include "race/game_manager.h"

namespace vexa_game {

void KMH::reflect(vexa::Fields<KMH>& f) { f("gManager", &KMH::gManager)("txtP1", &KMH::txtP1)("txtP2", &KMH::txtP2); }

} // namespace vexa_game
