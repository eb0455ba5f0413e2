#pragma once
// Which car a collider belongs to. A car's colliders may sit on child objects;
// the car is the first of the collider's object and its body's object that is
// tagged "Car".
#include "game_base.h"

namespace vexa {
class Rigidbody;
} // namespace vexa

namespace vexa_game {

GameObject* carObjectOf(GameObject* object, vexa::Rigidbody* body);
GameObject* carObjectOf(const vexa::Collider& collider);

} // namespace vexa_game
