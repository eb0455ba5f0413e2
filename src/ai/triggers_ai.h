#pragma once
// An AI trigger zone: moves AI cars' steering targets sideways.
#include <vector>

#include "game_base.h"

namespace vexa_game {

class CarAI;
class CarController;

class TriggersAI : public Component {
public:
    static void reflect(vexa::Fields<TriggersAI>& f);

    std::vector<CarAI*> l_Cars;  // roster order, filled by InitTriggersAI
    std::vector<bool> l_allowRandomValue;
    std::vector<float> l_targetsValues;  // units, target local x
    std::vector<int> successRate_BestTargetPos;  // %

    void onTriggerEnter(vexa::Collider& other) override;

    void InitTriggersAI(const std::vector<CarController*>& carAI);
};

} // namespace vexa_game
