#pragma once
// A stamp that lands with a bang: starts large, shrinks to its own scale, then reports the end.
#include <string>

#include "game_base.h"
#include "platform/core/curve.h"

namespace vexa {
class AudioSource;
}

namespace vexa_game {

class objStamp : public Component {
public:
    static void reflect(vexa::Fields<objStamp>& f);

    vexa::AnimationCurve curve;
    float t = 0;
    float speed = 0.5f;            // scale units per second
    Vector3 startScale;            // taken at launch
    vexa::AudioSource* _Source = nullptr;
    std::string a_Boom;            // clip name
    Vector2 startScaleMovement{5, 5};
    bool b_WaitBeforMoving = false;
    bool b_AnimationEnded = false;

    void AP_LogoAnimation();
    bool Vexa_CheckIfAnimationEnded() const { return b_AnimationEnded; }

private:
    vexa::Routine land();
};

} // namespace vexa_game
