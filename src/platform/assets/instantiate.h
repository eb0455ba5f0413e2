#pragma once
#include "platform/core/quaternion.h"
#include "platform/core/vector.h"

namespace vexa {

class GameObject;
class Scene;
class Transform;
struct CloneMap;
struct Prefab;

// Copies an object tree with its components and designer fields; references
// inside the tree point to the copies. The copy's name gets " (Clone)".
GameObject& instantiate(const GameObject& original, Transform* parent = nullptr);
GameObject& instantiate(const GameObject& original, Vector3 position, Quaternion rotation, Transform* parent = nullptr);
GameObject& instantiate(const Prefab& prefab, Transform* parent = nullptr);
GameObject& instantiate(const Prefab& prefab, Vector3 position, Quaternion rotation, Transform* parent = nullptr);

// For loaders: the copy stays under construction (no callbacks) in the given scene.
GameObject& cloneTree(const GameObject& original, Scene& scene, Transform* parent, CloneMap& map, bool renameClone);

} // namespace vexa
