#pragma once
#include "platform/core/vector.h"

namespace vexa {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

// What a ray cast found.
struct RaycastHit {
    float distance = 0; // units from the ray's origin
    Vector3 point;      // world
    Vector3 normal;     // world, unit, facing the ray
    Collider* collider = nullptr;
    Rigidbody* rigidbody = nullptr; // the collider's body, if it has one

    GameObject* gameObject() const; // the collider's object
    Transform* transform() const;   // the collider's transform
};

} // namespace vexa
