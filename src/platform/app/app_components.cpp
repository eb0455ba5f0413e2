/*
 * Adds the volume and scene-switching component types to the global component registry, each under
 * its own class name.
 */
#include "platform/app/app_components.h"

#include "platform/app/load_scene_on_start.h"
#include "platform/app/prefs_volume.h"
#include "platform/assets/component_registry.h"

namespace vexa {

void registerAppComponents() {
    auto& r = ComponentRegistry::global();
    r.add<LoadSceneOnStart>("LoadSceneOnStart");
    r.add<PrefsVolume>("PrefsVolume");
}

} // namespace vexa
