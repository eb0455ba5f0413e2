#pragma once
#include <vector>

#include "platform/core/component.h"

namespace vexa_game {

// The numbers a track layout gives a zone laid along the route, for the
// game components that act on it. Per-car lists are in roster order.
class TrackZone : public vexa::Component {
public:
    float at = 0;       // units along the route from the start line, centre of the zone
    float length = 0;   // units along the route
    std::vector<float> targetOffsets;  // units, sideways steering-target offset per car
    std::vector<bool> allowRandom;     // per car
    std::vector<int> successRates;     // percent per car
};

} // namespace vexa_game
