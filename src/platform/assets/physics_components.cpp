// The physics components by the names scene and prefab files use. Mesh
// colliders are left out: their triangles come from code.
#include "platform/assets/physics_components.h"

#include "platform/assets/component_registry.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"

namespace vexa {

namespace {

// The fields every collider shares, listed on the concrete type.
template <class C> void colliderFields(Fields<C>& f) {
    f("center", static_cast<Vector3 C::*>(&Collider::center))("isTrigger", static_cast<bool C::*>(&Collider::isTrigger));
}

} // namespace

void Rigidbody::reflect(Fields<Rigidbody>& f) {
    // A body read from a file is not in a world yet, so the flag can be set directly.
    f("mass", &Rigidbody::mass, isPositive<float>, "a mass above 0")("drag", &Rigidbody::drag)("angularDrag", &Rigidbody::angularDrag)(
        "useGravity", &Rigidbody::useGravity)("maxAngularVelocity", &Rigidbody::maxAngularVelocity)(
        "neverSleep", &Rigidbody::neverSleep)("isKinematic", &Rigidbody::kinematic_);
}

void BoxCollider::reflect(Fields<BoxCollider>& f) {
    colliderFields(f);
    f("size", &BoxCollider::size);
}

void SphereCollider::reflect(Fields<SphereCollider>& f) {
    colliderFields(f);
    f("radius", &SphereCollider::radius);
}

void CapsuleCollider::reflect(Fields<CapsuleCollider>& f) {
    colliderFields(f);
    f("radius", &CapsuleCollider::radius)("height", &CapsuleCollider::height)("direction", &CapsuleCollider::direction);
}

void registerPhysicsComponents() {
    auto& r = ComponentRegistry::global();
    r.add<Rigidbody>("Rigidbody");
    r.add<BoxCollider>("BoxCollider");
    r.add<SphereCollider>("SphereCollider");
    r.add<CapsuleCollider>("CapsuleCollider");
}

} // namespace vexa
