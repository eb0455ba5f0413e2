/*
 * Keeps an object's cached activeInHierarchy_ in step with its own flag and its ancestors', and
 * reports new components and activity changes to the engine. Switching the flag or changing the
 * parent both lead to refreshActive, which updates this object, notifies the engine and then
 * recurses into the children.
 */
#include "platform/core/game_object.h"

#include "platform/core/engine.h"

namespace vexa {

GameObject::GameObject(Engine& engine, Scene& scene, std::string objectName)
    : name(std::move(objectName)), engine_(&engine), scene_(&scene), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::setLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

Component& GameObject::addComponent(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.gameObject_ = this;
    components_.push_back(std::move(component));
    // Runs last, so the component's callbacks already find its owner and its place in the list.
    engine_->componentAdded(c);
    return c;
}

void GameObject::setActive(bool active) {
    if (active == activeSelf_) return;
    activeSelf_ = active;
    const Transform* p = transform_.parent();
    refreshActive(p ? p->gameObject().activeInHierarchy_ : true);
}

void GameObject::hierarchyChanged(bool wasActiveInHierarchy) {
    const Transform* p = transform_.parent();
    const bool parentActive = p ? p->gameObject().activeInHierarchy_ : true;
    if ((activeSelf_ && parentActive) != wasActiveInHierarchy) refreshActive(parentActive);
}

void GameObject::refreshActive(bool parentActive) {
    const bool now = activeSelf_ && parentActive;
    const bool changed = now != activeInHierarchy_;
    activeInHierarchy_ = now;
    // Children depend on this object only through this flag, so no change here means none below.
    if (!changed) return;
    if (!constructing_) {
        if (now) engine_->objectActivated(*this);
        else engine_->objectDeactivated(*this);
    }
    // Callbacks may reparent: walk a copy.
    const std::vector<Transform*> kids = transform_.children();
    for (Transform* k : kids)
        if (k->parent() == &transform_) k->gameObject_->refreshActive(activeInHierarchy_);
}

} // namespace vexa
