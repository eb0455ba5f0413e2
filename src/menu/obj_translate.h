#pragma once
// A bobbing element: the chosen axes of its position follow a curve, over and over. A UI element
// moves its anchored position, anything else its local position.
#include "game_base.h"
#include "platform/core/curve.h"

namespace vexa_game {

class objTranslate : public Component {
public:
    static void reflect(vexa::Fields<objTranslate>& f);

    vexa::AnimationCurve curve;
    float t = 0;
    float speed = 0.5f;     // curve periods per second
    Vector3 startPosition;  // taken before the first frame
    bool AxisX = false;
    bool AxisY = false;
    bool AxisZ = false;

    void start() override;
    void update() override;

private:
    Vector3 position() const;
    void setPosition(Vector3 p);
};

} // namespace vexa_game
