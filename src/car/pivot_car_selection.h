#pragma once
// Marker of the point a car turns around on the car-selection stand; no fields.
#include "game_base.h"

namespace vexa_game {

class pivotCarSelection : public Component {
public:
    static void reflect(vexa::Fields<pivotCarSelection>&) {}
};

} // namespace vexa_game
