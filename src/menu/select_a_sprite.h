#pragma once
// Swaps the picture of its own image between two sprites (for example on pointer enter and exit).
#include <string>

#include "game_base.h"

namespace vexa {
class Image;
}

namespace vexa_game {

class SelectASprite : public Component {
public:
    static void reflect(vexa::Fields<SelectASprite>& f);

    std::string SpriteOFF;  // the image's own sprite when not set
    std::string SpriteON;
    vexa::Image* sr = nullptr;

    void start() override;
    void F_Sprite_ON();
    void F_Sprite_OFF();
};

} // namespace vexa_game
