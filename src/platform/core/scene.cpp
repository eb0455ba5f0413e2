/*
 * Collects a scene's parentless objects that are not destroyed, in creation order, as non-owning
 * pointers.
 */
#include "platform/core/scene.h"

#include "platform/core/game_object.h"

namespace vexa {

Scene::~Scene() = default;

std::vector<GameObject*> Scene::rootObjects() const {
    std::vector<GameObject*> out;
    for (const auto& o : objects_)
        if (!o->transform().parent() && !o->isDestroyed()) out.push_back(o.get());
    return out;
}

} // namespace vexa
