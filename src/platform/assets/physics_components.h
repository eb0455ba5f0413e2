#pragma once

namespace vexa {

// Registers the physics components that scene and prefab files name:
// "Rigidbody", "BoxCollider", "SphereCollider" and "CapsuleCollider".
// Registering again is harmless.
void registerPhysicsComponents();

} // namespace vexa
