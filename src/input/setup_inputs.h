#pragma once
// The remapping screen: each player picks a device mode (keyboard or gamepad), sees that mode's
// bindings and records a new key, axis or button for any action. The selected row decides what a
// press acts on; the wait for the new input runs as a per-frame routine with UI navigation off.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game_base.h"
#include "input/default_inputs_values.h"
#include "platform/input/key_code.h"
#include "platform/input/raw_input_state.h"

namespace vexa {
class Button;
class EventSystem;
class Text;
}

namespace vexa_game {

// One player's column of the screen, nine rows in action-slot order.
struct _ListOfVisualizationObjects {
    static void reflect(vexa::Fields<_ListOfVisualizationObjects>& f);

    std::vector<vexa::Text*> Names;       // the action-name label of each row
    std::vector<vexa::Button*> Buttons;   // the row button (may be empty)
    std::vector<GameObject*> Shadow;      // a decoration of the row (may be empty)
    std::vector<vexa::Text*> InputNames;  // the label showing the row's binding (may be empty)
    vexa::Text* Info = nullptr;           // the player's message label
};

class SetupInputs : public Component {
public:
    static void reflect(vexa::Fields<SetupInputs>& f);

    bool b_Enabled = false;
    vexa::Text* m_Text = nullptr;  // the label of the row being remapped
    bool b_WaitForInputs = false;
    vexa::Ref<vexa::EventSystem> eventSystem;
    std::vector<std::string> l_gamepadNames;  // pad name + " : " + index
    std::string s_ControllerType = "Keyboard";
    std::string s_ControllerTypeP2 = "Keyboard";
    std::string s_currentButtonToModify;
    std::vector<_ListOfInputs> ListOfInputs = std::vector<_ListOfInputs>(2);
    std::vector<_ListOfVisualizationObjects> ListOfVisualizationObjects;
    std::shared_ptr<DefaultInputsValues> defaultInputsValues;

    void start() override;
    void update() override;
    void onEnable() override;
    void onDisable() override;

    void EnableDisabled_SetupInput(bool newBool);
    void InitWhenButtonInputsIsPressed();
    void ControllerType(int PlayerNumber);  // 0 player 1, 1 player 2
    void DefaultInputsParameters();
    void LoadInputsValues();
    // Leaving the screen: a running wait ends as a cancel, the messages stop and both Info labels clear.
    void StopAllInputRoutines();

    // PlayerNumber 0, 1, or 2 for both players.
    void SwitchInputFromGamepadToDesktop(int PlayerNumber);
    void SwitchInputFromKeyboardToGamepad(int PlayerNumber);
    void UpdatePlayerPrefsKeyboardInputs(const std::string& newString);
    void UpdatePlayerPrefsGamepadInputs(const std::string& newString, int gamepadNumber);
    void NewTextInfo(vexa::Text* label, const std::string& text);

    vexa::KeyCode FindTheKeyCodeUpdate() const;  // first key that went down this frame
    vexa::KeyCode FindTheKeyCode() const;        // first key held (keys held since the wait began skipped)

    static constexpr const char* kKeyboard = "Keyboard";
    static constexpr const char* kGamepad = "Gamepad";

private:
    void ChangeInput(vexa::Text* label, int PlayerNumber);  // PlayerNumber 1 or 2
    vexa::Routine New_Input_Keyboard();
    vexa::Routine New_Input_Gamepad();
    vexa::Routine messageRoutine(vexa::Ref<vexa::Text> label);
    vexa::Routine navigationOnAtEndOfFrame();

    bool startRemapping(int player, vexa::KeyCode key);  // per-frame step 1 or 2
    void padPressOnMenuButton(vexa::KeyCode key);       // per-frame step 3
    void flipMode(int playerIndex);
    void selectFirstRow();
    bool keyboardInputRefused(vexa::KeyCode key, int player);
    void gamepadAxes(size_t pad);
    void gamepadKeys(size_t pad);
    void gamepadMouse();
    void forgetReleased();
    void rebuildGamepadNames();
    int connectedPads() const;

    const std::string& modeOf(int player) const;  // player 1 or 2
    const std::string& bindingShown(int player, int slot) const;
    void showRow(int player, int slot);             // its label shows the binding of the player's mode
    void showAllRows();
    void showModeLabel(int player);
    vexa::Text* infoOf(int player) const;
    vexa::Text* buttonLabel(const GameObject& button) const;
    int playerOfSelected() const;                  // 1 or 2 by the selected row's name, 0 when none
    int rowOfButton(const std::string& name, int& player) const;  // slot, or -1
    void navigationOff();
    void navigationOn();

    int waitingPlayer_ = 0;
    vexa::KeySet heldAtWaitStart_;  // keys that must be let go before they count
    std::array<std::array<bool, vexa::kPadAxes>, 2> axisHeldAtWaitStart_{};
    bool gamepadNamesBuilt_ = false;
    bool navigationOffByUs_ = false;
};

} // namespace vexa_game
