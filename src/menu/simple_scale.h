#pragma once
// A pop-in: while started, an element's scale follows two curves until their end.
#include "game_base.h"
#include "platform/core/curve.h"

namespace vexa_game {

class SimpleScale : public Component {
public:
    static void reflect(vexa::Fields<SimpleScale>& f);

    int speed = 2;  // curve lengths per second
    vexa::AnimationCurve curveX;
    vexa::AnimationCurve curveY;
    float tmpTime = 0;
    Transform* rectTransform = nullptr;  // the element to scale
    bool startAnimation = false;         // set (with tmpTime 0) from outside

    void update() override;
};

} // namespace vexa_game
