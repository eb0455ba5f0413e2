#pragma once
#include <vector>

#include "platform/core/vector.h"

namespace vexa {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    Vector3 point;        // world, midway between the two surfaces
    Vector3 normal;       // world, unit, pointing from the other collider towards this one
    float separation = 0; // units; negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// A collision as seen by one of the two objects; the fields describe the other.
struct Collision {
    Collider* collider = nullptr;     // the other collider
    Rigidbody* rigidbody = nullptr;   // the other collider's body, if any
    GameObject* gameObject = nullptr; // the other collider's object
    Vector3 relativeVelocity;         // units/s: other's velocity minus this one's, just before the contact
    std::vector<ContactPoint> contacts;
    Vector3 impulse; // N·s applied to this object by the contact during the step
};

} // namespace vexa
