#pragma once
#include <memory>

#include "platform/core/component.h"
#include "platform/core/vector.h"

namespace vexa {

struct Mesh;
class PhysicsWorld;
class Rigidbody;

namespace physics_detail {
struct ColliderRecord;
}

// The geometry a collider stands for, in its object's unscaled local frame.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vector3 size{1, 1, 1}; // box: full edge lengths, units
    float radius = 0.5f;   // sphere and capsule, units
    float height = 2;      // capsule: end to end including the caps, units
    int direction = 1;     // capsule axis: 0 x, 1 y, 2 z
    std::shared_ptr<const Mesh> mesh;

    bool operator==(const ColliderShape&) const = default;
};

// Base of the shapes that take part in the physics world. A collider on an
// object with a Rigidbody, or below one (with no Rigidbody in between), is
// part of that body; any other collider is static. The object's lossy scale
// scales the shape; the object's layer is the collider's layer. A switched
// off collider, or one on an inactive object, is out of the world.
class Collider : public Component {
public:
    Vector3 center;         // shape centre in the object's frame, units (unscaled)
    bool isTrigger = false; // reports enter and exit, pushes nothing, never hit by ray casts

    // The body this collider moves with, or null for a static collider.
    Rigidbody* attachedRigidbody() const;

    virtual ColliderShape describeShape() const = 0;
    // Whether describeShape() would equal `shape`, which it gave before (so the kind is this
    // collider's own): read every step for every collider, so without building a description.
    virtual bool describes(const ColliderShape& shape) const = 0;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

protected:
    // Rebuilds the shape at once (otherwise that waits for the next sync).
    void shapeChanged();

private:
    friend class PhysicsWorld;
    PhysicsWorld* world_ = nullptr;
    physics_detail::ColliderRecord* record_ = nullptr;
};

} // namespace vexa
