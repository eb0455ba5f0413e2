#pragma once
// Holder with no fields and no behaviour, carried by car templates and scenes.
#include "game_base.h"

namespace vexa_game {

class Nitro : public Component {
public:
    static void reflect(vexa::Fields<Nitro>&) {}
};

} // namespace vexa_game
