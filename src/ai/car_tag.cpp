/*
 * Finds the car object behind a collider, or behind an object and body pair. Either pointer may be
 * null, and null comes back when neither object is tagged.
 */
#include "ai/car_tag.h"

#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "state/scene_names.h"

namespace vexa_game {

GameObject* carObjectOf(GameObject* object, vexa::Rigidbody* body) {
    if (object && object->compareTag(kTag_Car)) return object;
    if (body && body->gameObject().compareTag(kTag_Car)) return &body->gameObject();
    return nullptr;
}

GameObject* carObjectOf(const vexa::Collider& collider) {
    return carObjectOf(&collider.gameObject(), collider.attachedRigidbody());
}

} // namespace vexa_game
