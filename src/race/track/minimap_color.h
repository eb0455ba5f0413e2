#pragma once
#include "platform/core/color.h"
#include "platform/core/component.h"

namespace vexa_game {

// The colour a piece of ground shows in on the race HUD's minimap, as its
// setting gives it. Ground without one shows in the HUD's own colours.
class MinimapColor : public vexa::Component {
public:
    vexa::Color color = vexa::Color::white();
};

} // namespace vexa_game
