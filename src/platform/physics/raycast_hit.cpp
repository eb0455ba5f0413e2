/*
 * Reaches the object and transform through the hit collider, so both are null when the ray hit
 * nothing.
 */
#include "platform/physics/raycast_hit.h"

#include "platform/core/game_object.h"
#include "platform/physics/collider.h"

namespace vexa {

GameObject* RaycastHit::gameObject() const {
    return collider ? &collider->gameObject() : nullptr;
}

Transform* RaycastHit::transform() const {
    return collider ? &collider->transform() : nullptr;
}

} // namespace vexa
