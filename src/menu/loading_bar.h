#pragma once
// The loading page's bar: the Image on its object fills with the share of the background scene
// load done (its progress over the 0.9 at which a load is ready).
#include "game_base.h"

namespace vexa_game {

class LoadingBar : public Component {
public:
    static void reflect(vexa::Fields<LoadingBar>& f);

    void update() override;
};

} // namespace vexa_game
