#pragma once
// Who a contact is with. A car's colliders sit below its body, so the body's
// object (which carries the tag and the car's components) stands for them.
#include "game_base.h"
#include "platform/physics/collision.h"
#include "platform/physics/rigidbody.h"

namespace vexa_game {

inline GameObject* contactObject(const vexa::Collision& c) {
    if (c.rigidbody) return &c.rigidbody->gameObject();
    return c.gameObject;
}

} // namespace vexa_game
