#pragma once
// Holder: the speed labels of the two players and the race manager they belong to.
#include "game_base.h"

namespace vexa {
class Text;
} // namespace vexa

namespace vexa_game {

class Game_Manager;

class KMH : public Component {
public:
    static void reflect(vexa::Fields<KMH>& f);

    Game_Manager* gManager = nullptr;
    vexa::Text* txtP1 = nullptr;
    vexa::Text* txtP2 = nullptr;
};

} // namespace vexa_game
