/*
 * On start, asks the engine to load the scene in sceneName after looking it up in the build list;
 * an empty or unknown name leaves the current scene running.
 */
#include "platform/app/load_scene_on_start.h"

#include "platform/assets/field_traits.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"

namespace vexa {

void LoadSceneOnStart::reflect(Fields<LoadSceneOnStart>& f) {
    f("sceneName", &LoadSceneOnStart::sceneName);
}

void LoadSceneOnStart::start() {
    if (sceneName.empty()) return;
    if (engine().scenes().buildIndexOf(sceneName) < 0) {
        warn("boot: no scene '" + sceneName + "' in the build list; staying here");
        return;
    }
    engine().scenes().loadScene(sceneName);
}

} // namespace vexa
