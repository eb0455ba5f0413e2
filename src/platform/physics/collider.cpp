/*
 * Passes a collider's enabling, disabling, destruction and shape changes on to the physics world;
 * without a world nothing happens.
 */
#include "platform/physics/collider.h"

#include "platform/core/engine.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/world_impl.h"

namespace vexa {

Rigidbody* Collider::attachedRigidbody() const {
    // With a record, its body decides, and no body gives null; otherwise the object hierarchy is
    // searched.
    if (record_) return record_->body ? record_->body->rb : nullptr;
    return gameObject().getComponentInParent<Rigidbody>();
}

void Collider::onEnable() {
    if (PhysicsWorld* w = engine().findModule<PhysicsWorld>()) w->impl_->addCollider(*this);
}

void Collider::onDisable() {
    if (world_) world_->impl_->removeCollider(*this);
}

void Collider::shapeChanged() {
    if (world_) world_->impl_->refreshCollider(*this);
}

void Collider::onDestroy() {
    if (world_) world_->impl_->removeCollider(*this);
}

} // namespace vexa
