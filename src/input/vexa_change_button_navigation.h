#pragma once
// Rewires one direction of a button's explicit navigation at run time.
#include <string_view>

namespace vexa {
class Selectable;
}

namespace vexa_game {

class Vexa_ChangeButtonNavigation {
public:
    // The target for `whichDirection` ("Up", "Down", "Left" or "Right") becomes btn_02_NewNavigation;
    // mode, wrap-around and the other targets stay. Any other direction changes nothing.
    void Vexa_NewButtonNavigation(vexa::Selectable* btn_01, vexa::Selectable* btn_02_NewNavigation,
                                  std::string_view whichDirection) const;
};

} // namespace vexa_game
