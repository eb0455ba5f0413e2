#pragma once
// A pulsing element: its scale follows a curve, over and over.
#include "game_base.h"
#include "platform/core/curve.h"

namespace vexa_game {

class objGrow : public Component {
public:
    static void reflect(vexa::Fields<objGrow>& f);

    vexa::AnimationCurve curve;
    float t = 0;
    float speed = 0.5f;  // curve periods per second
    Vector3 startScale;  // taken before the first frame

    void start() override;
    void update() override;
};

} // namespace vexa_game
