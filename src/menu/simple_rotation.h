#pragma once
// Turns about the world axes by dir × speed degrees per second.
#include "game_base.h"

namespace vexa_game {

class SimpleRotation : public Component {
public:
    static void reflect(vexa::Fields<SimpleRotation>& f);

    int speed = 10;
    Vector3 dir{0, 1, 0};

    void update() override;
};

} // namespace vexa_game
