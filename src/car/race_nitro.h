#pragma once
// Holder with no fields and no behaviour, carried by car templates and scenes.
#include "game_base.h"

namespace vexa_game {

class Race_Nitro : public Component {
public:
    static void reflect(vexa::Fields<Race_Nitro>&) {}
};

} // namespace vexa_game
