#pragma once
// Completes the event system for pads and the pause key: a player's pad Validate button presses
// the selected menu button, and P or a player's pad Pause button opens the pause menu.
#include <string>
#include <vector>

#include "game_base.h"
#include "platform/input/key_code.h"

namespace vexa {
class EventSystem;
}

namespace vexa_game {

class CheckForInputs : public Component {
public:
    static void reflect(vexa::Fields<CheckForInputs>& f);

    vexa::Ref<vexa::EventSystem> eventSystem;
    std::vector<std::string> l_gamepadNames;  // pad name + " : " + index, rebuilt when needed
    std::string inputValidateJoystick1;
    std::string inputValidateJoystick2;
    std::string inputPauseJoystick1;
    std::string inputPauseJoystick2;
    vexa::Ref<GameObject> obj_Result;         // the results board, when the scene has one
    vexa::Ref<GameObject> obj_SaveYourScore;  // the score-entry panel

    void start() override;
    void update() override;

    void updateInputs();
    vexa::KeyCode FindTheKeyCodeUpdate() const;
    vexa::KeyCode FindThePauseKeyCodeUpdate() const;
    void F_OpenMenu();

private:
    bool padPress();     // true when the frame's work ends with it
    bool pauseWanted() const;
    bool openingAllowed() const;
    void pressSelected(GameObject& selected);
};

} // namespace vexa_game
