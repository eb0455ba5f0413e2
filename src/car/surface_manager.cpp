/*
 * Binds the shared grip table to its reflected name, "grip".
 */
#include "car/surface_manager.h"

#include "platform/assets/field_traits.h"

namespace vexa_game {

void SurfaceManager::reflect(vexa::Fields<SurfaceManager>& f) {
    f("grip", &SurfaceManager::grip);
}

} // namespace vexa_game
