/*
 * Copies a tree of objects in two passes. cloneTree first builds the objects and components,
 * noting each original and its copy in the CloneMap, then copies the fields, whose references are
 * looked up in that map. The instantiate functions choose the scene, run cloneTree and end with
 * finishConstruction, whereas a direct caller of cloneTree gets a tree still under construction.
 */
#include "platform/assets/instantiate.h"

#include <functional>
#include <stdexcept>
#include <typeinfo>

#include "platform/assets/asset_store.h"
#include "platform/assets/component_registry.h"
#include "platform/core/engine.h"

namespace vexa {

GameObject& cloneTree(const GameObject& original, Scene& scene, Transform* parent, CloneMap& map, bool renameClone) {
    Engine& engine = original.engine();
    auto& registry = ComponentRegistry::global();
    std::vector<std::pair<const Component*, Component*>> pairs;

    // A std::function and not auto, because the lambda calls itself for the children.
    std::function<GameObject&(const GameObject&, Transform*, bool)> copyObject =
        [&](const GameObject& src, Transform* into, bool isRoot) -> GameObject& {
        GameObject& dst =
            engine.createObjectUnderConstruction(isRoot && renameClone ? src.name + " (Clone)" : src.name, scene);
        dst.tag = src.tag;
        dst.setLayer(src.layer());
        dst.setActive(src.activeSelf());
        if (into) dst.transform().setParent(into, false);  // the root is placed once the copy is complete
        dst.transform().setLocalPosition(src.transform().localPosition());
        dst.transform().setLocalRotation(src.transform().localRotation());
        dst.transform().setLocalScale(src.transform().localScale());
        map.objects[&src] = &dst;
        for (const auto& c : src.components()) {
            // Destroyed components get no copy and no entry in the map.
            if (c->isDestroyed()) continue;
            // Through a reference, typeid gives the component's actual type, which selects the
            // registry entry.
            const Component& one = *c;
            const TypeEntry* e = registry.byType(typeid(one));
            if (!e || !e->createComponent)
                throw std::logic_error(std::string("cannot instantiate '") + src.name + "': component type " +
                                       typeid(one).name() + " is not registered");
            Component& copy = dst.addComponent(e->createComponent());
            copy.setEnabled(c->enabled());
            map.components[c.get()] = &copy;
            pairs.emplace_back(c.get(), &copy);
        }
        for (Transform* child : src.transform().children()) copyObject(child->gameObject(), &dst.transform(), false);
        return dst;
    };
    // Built apart and placed last: the parent may lie inside the tree being copied.
    GameObject& root = copyObject(original, nullptr, true);
    // Had a copy of A been placed under A's child B at the start, the walk would reach B's
    // children and meet the copy itself.
    if (parent) root.transform().setParent(parent, false);
    // Fields wait until the map is complete, since a component may refer to one built later in the
    // walk. The registry lookup cannot fail here: the first pass has already found an entry for
    // each type.
    for (auto [src, dst] : pairs) {
        const Component& one = *src;
        registry.byType(typeid(one))->copy(dst, src, map);
    }
    return root;
}

GameObject& instantiate(const GameObject& original, Transform* parent) {
    CloneMap map;
    Engine& engine = original.engine();
    // A parent decides the scene, so the copy never ends up in a different scene from its parent;
    // without one the active scene is used.
    Scene& scene = parent ? parent->gameObject().scene() : engine.activeScene();
    GameObject& root = cloneTree(original, scene, parent, map, true);
    engine.finishConstruction(root);
    return root;
}

GameObject& instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent) {
    CloneMap map;
    Engine& engine = original.engine();
    Scene& scene = parent ? parent->gameObject().scene() : engine.activeScene();
    GameObject& root = cloneTree(original, scene, parent, map, true);
    // Replaces the position and rotation copied from the original, before construction finishes,
    // so callbacks do not see the old placement. The scale stays as copied.
    root.transform().setPositionAndRotation(position, rotation);
    engine.finishConstruction(root);
    return root;
}

GameObject& instantiate(const Prefab& prefab, Transform* parent) { return instantiate(*prefab.root, parent); }

GameObject& instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent) {
    return instantiate(*prefab.root, position, rotation, parent);
}

} // namespace vexa
