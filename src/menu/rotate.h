#pragma once
// A turning stand: turns about its own forward axis at a steady rate.
#include "game_base.h"

namespace vexa_game {

class Rotate : public Component {
public:
    static void reflect(vexa::Fields<Rotate>& f);

    float rotateSpeed = 360;  // degrees per second

    void start() override;
    void update() override;

private:
    Vector3 rate_;  // degrees per second, own axes
};

} // namespace vexa_game
