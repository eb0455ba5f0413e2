#pragma once
// Grip per ground tag: the table the surface lookup copies into a car each step. Row 0 is the
// cars' own asphalt tuning; the driving step reads BrakeForce (its drag) and CoeffZWhenCarIsSlow.
#include <string>
#include <vector>

#include "game_base.h"
#include "state/scene_names.h"

namespace vexa_game {

struct _Surface {
    static void reflect(vexa::Fields<_Surface>& f);

    std::string _Tag = std::string(kTag_Asphalt);  // tag of the ground object it applies to
    float CoeffZWhenCarIsSlow = 1.5f; // sideways grip of a slow idle car
    float GripForward = 1;
    float BrakeForce = 20; // drag factor
    float SlideCoeff = 0.12f;
    float SlideEulerAngleY = 10; // degrees
};

class grip_Datas : public DataAsset {
public:
    static void reflect(vexa::Fields<grip_Datas>& f);

    std::vector<_Surface> listOfSurface;
};

} // namespace vexa_game
