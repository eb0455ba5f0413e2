#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/transform.h"

namespace vexa {

class Engine;
class Scene;

// A scene object: name, tag, layer, active flag, one transform and its components.
// Create objects through Engine::createObject; they belong to a scene.
class GameObject : public RefTarget {
public:
    GameObject(Engine& engine, Scene& scene, std::string name);
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    std::string name;
    std::string tag = "Untagged";

    int layer() const { return layer_; }
    void setLayer(int layer);
    bool compareTag(std::string_view t) const { return tag == t; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    Engine& engine() const { return *engine_; }
    Scene& scene() const { return *scene_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Deactivation is immediate: disable callbacks run and the object's routines end.
    void setActive(bool active);
    bool isDestroyed() const { return destroyPending_; }

    template <class T, class... Args> T& addComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T&>(addComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component& addComponent(std::unique_ptr<Component> component);
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T> T* getComponent() const {
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        collect<T>(out);
        return out;
    }
    // Depth first from this object; inactive objects only when asked.
    template <class T> T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (Transform* c : transform_.children())
            if (T* t = c->gameObject().getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collectInChildren<T>(out, includeInactive);
        return out;
    }
    template <class T> T* getComponentInParent() const {
        for (const Transform* t = &transform_; t; t = t->parent())
            if (T* c = t->gameObject().getComponent<T>()) return c;
        return nullptr;
    }

private:
    friend class Engine;
    friend class Transform;
    friend class Scene;

    template <class T> void collect(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (!c->destroyed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    template <class T> void collectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        collect<T>(out);
        for (Transform* c : transform_.children())
            c->gameObject().collectInChildren<T>(out, includeInactive);
    }

    // Called by Transform after a parent change with the old hierarchy state.
    void hierarchyChanged(bool wasActiveInHierarchy);
    void refreshActive(bool parentActive);

    Engine* engine_;
    Scene* scene_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool constructing_ = false;  // built by a loader: callbacks wait until the tree is complete
    bool destroyPending_ = false;
    bool tornDown_ = false;  // its destroy callbacks ran: no longer found, freed at the end of the batch
};

template <class T> T* Component::getComponent() const { return gameObject_->getComponent<T>(); }

} // namespace vexa
