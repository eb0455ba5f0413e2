#pragma once
// A two-state toggle with a sliding knob: a press flips it, the knob slides to its end, and the
// button takes no press until the slide has ended.
#include <string>

#include "game_base.h"

namespace vexa {
class Button;
class Image;
class Slider;
}

namespace vexa_game {

class Switch : public Component {
public:
    static void reflect(vexa::Fields<Switch>& f);

    vexa::Image* switchHandle = nullptr;
    std::string switchOn;   // sprite names
    std::string switchOff;
    bool isOn = false;

    void start() override;
    void OnClickSwitchButton();

    vexa::Button* button() const { return button_; }
    vexa::Slider* slider() const { return slider_; }

private:
    vexa::Routine slide();

    vexa::Button* button_ = nullptr;  // on this object
    vexa::Slider* slider_ = nullptr;  // on the first child
};

} // namespace vexa_game
