// The screen's life cycle, its per-frame press checks, the device modes and what the rows show.
#include "input/setup_inputs.h"

#include "input/default_bindings.h"
#include "platform/assets/field_traits.h"
#include "platform/input/input_service.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "state/pref_keys.h"
#include "state/scene_names.h"

namespace vexa_game {

namespace {

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

constexpr int kHiddenInKeyboardMode = 6;  // Validate, Back and Pause show only in gamepad mode

// Gives null for a negative index, for one past the end and for an entry that is itself null, so
// callers need just one test for short or partly filled lists.
template <class T> T* at(const std::vector<T*>& list, int i) {
    return i >= 0 && static_cast<size_t>(i) < list.size() ? list[static_cast<size_t>(i)] : nullptr;
}

} // namespace

void _ListOfVisualizationObjects::reflect(vexa::Fields<_ListOfVisualizationObjects>& f) {
    f("Names", &_ListOfVisualizationObjects::Names)("Buttons", &_ListOfVisualizationObjects::Buttons)(
        "Shadow", &_ListOfVisualizationObjects::Shadow)("InputNames", &_ListOfVisualizationObjects::InputNames)(
        "Info", &_ListOfVisualizationObjects::Info);
}

void SetupInputs::reflect(vexa::Fields<SetupInputs>& f) {
    f("b_Enabled", &SetupInputs::b_Enabled)("m_Text", &SetupInputs::m_Text)(
        "b_WaitForInputs", &SetupInputs::b_WaitForInputs)("eventSystem", &SetupInputs::eventSystem)(
        "l_gamepadNames", &SetupInputs::l_gamepadNames)("s_ControllerType", &SetupInputs::s_ControllerType)(
        "s_ControllerTypeP2", &SetupInputs::s_ControllerTypeP2)(
        "s_currentButtonToModify", &SetupInputs::s_currentButtonToModify)("ListOfInputs", &SetupInputs::ListOfInputs)(
        "ListOfVisualizationObjects", &SetupInputs::ListOfVisualizationObjects)(
        "defaultInputsValues", &SetupInputs::defaultInputsValues);
}

void SetupInputs::start() {
    GameObject* o = engine().find(kObject_EventSystem);
    eventSystem = o ? o->getComponent<vexa::EventSystem>() : nullptr;
    if (!eventSystem)
        print("Vexa Creator : This scene needs an object named EventSystem with an event system on it, "
              "for the input settings to know which row is selected");
    // The table has to be filled before the Switch call below, which copies its strings into the
    // labels. With no stored bindings, the defaults are written to the store and the table
    // together.
    if (bindingsPresent(prefsOf(*this))) LoadInputsValues();
    else DefaultInputsParameters();
    // The mode is set before showModeLabel and the Switch call, so that the labels and the visible
    // rows agree with it.
    s_ControllerType = s_ControllerTypeP2 = kKeyboard;
    showModeLabel(1);
    showModeLabel(2);
    SwitchInputFromGamepadToDesktop(2);
    selectFirstRow();
}

void SetupInputs::onEnable() {
    // Showing the page again opens the input menu afresh.
    if (!hasStarted()) return;
    // The guard above leaves an enable before start to start itself, which does the same setup.
    // The device choice does not survive a reopening: both players return to Keyboard.
    InitWhenButtonInputsIsPressed();
    selectFirstRow();
}

void SetupInputs::selectFirstRow() {
    if (!eventSystem || ListOfVisualizationObjects.empty()) return;
    // When the first row has no button, the current selection stays as it is.
    if (vexa::Button* first = at(ListOfVisualizationObjects[0].Buttons, 0))
        eventSystem->setSelectedGameObject(&first->gameObject());
}

void SetupInputs::onDisable() {
    // Leaving the page hides it; whatever waited ends as a cancel.
    if (hasStarted()) StopAllInputRoutines();
}

// Handles at most one key per frame. Remapping is tried first, player 1 before player 2, and the
// menu buttons get the key only if neither took it. b_Enabled gates remapping alone; pad presses
// on menu buttons work without it.
void SetupInputs::update() {
    const vexa::KeyCode k = FindTheKeyCodeUpdate();
    if (k == vexa::KeyCode::None) return;
    if (b_Enabled && (startRemapping(1, k) || startRemapping(2, k))) return;
    padPressOnMenuButton(k);
}

// Returns true only when a recording was started. It refuses while one is already waiting, so the
// key being recorded cannot start another.
bool SetupInputs::startRemapping(int player, vexa::KeyCode key) {
    if (b_WaitForInputs || !eventSystem) return false;
    GameObject* selected = eventSystem->currentSelectedGameObject();
    // The row's owner is read from its object name, so a row named with "J2" is turned down for
    // player 1 and picked up by the second call in update.
    if (!selected || selected->tag != kTag_btnRemapInput || !contains(selected->name, "J" + std::to_string(player)))
        return false;
    const std::string_view name = vexa::keyName(key);
    const bool pointerOrReturn = key == vexa::KeyCode::Return || contains(name, "Mouse");
    const bool padButton = contains(name, "Button");
    // Return and mouse keys open a recording in either mode, a pad button only in gamepad mode. So
    // "Joystick1Button16" on a player 1 row does nothing while that player is on Keyboard.
    if (!(pointerOrReturn || (modeOf(player) == kGamepad && padButton))) return false;
    // playerOfSelected later works out the player from this name.
    s_currentButtonToModify = selected->name;
    ChangeInput(buttonLabel(*selected), player);
    return true;
}

// Only keys with "Joystick" in their name act here; keyboard and mouse presses are left alone.
void SetupInputs::padPressOnMenuButton(vexa::KeyCode key) {
    GameObject* selected = eventSystem ? eventSystem->currentSelectedGameObject() : nullptr;
    if (!selected || selected->tag != kTag_btnNavigationInputMenu || !contains(vexa::keyName(key), "Joystick")) return;
    // Navigation stays off to the end of the frame, so the same press is not also a submit.
    navigationOff();
    if (selected->name == kObject_Btn_Choose_Controller_J1 && connectedPads() >= 1) flipMode(0);
    else if (selected->name == kObject_Btn_Choose_Controller_J2 && connectedPads() >= 2) flipMode(1);
    else if (selected->name == kObject_Btn_DefaultValue) DefaultInputsParameters();
    // Runs under the name "navigation" so that navigationOff can cancel it if another press comes
    // first.
    startRoutine("navigation", navigationOnAtEndOfFrame());
}

void SetupInputs::EnableDisabled_SetupInput(bool newBool) { b_Enabled = newBool; }

void SetupInputs::InitWhenButtonInputsIsPressed() {
    // Must come before the Switch call, which shows whatever the table holds.
    LoadInputsValues();
    s_ControllerType = s_ControllerTypeP2 = kKeyboard;
    showModeLabel(1);
    showModeLabel(2);
    SwitchInputFromGamepadToDesktop(2);
}

// Follows the same pad counts as padPressOnMenuButton: one for player 1, two for player 2. Any
// other PlayerNumber does nothing.
void SetupInputs::ControllerType(int PlayerNumber) {
    const int pads = connectedPads();
    if (PlayerNumber == 0 && pads >= 1) flipMode(0);
    else if (PlayerNumber == 1 && pads >= 2) flipMode(1);
}

void SetupInputs::flipMode(int playerIndex) {
    // A reference to the member itself, so modeOf already returns the new mode when the label is
    // refreshed below.
    std::string& mode = playerIndex == 0 ? s_ControllerType : s_ControllerTypeP2;
    mode = mode == kGamepad ? kKeyboard : kGamepad;
    if (mode == kGamepad) SwitchInputFromKeyboardToGamepad(playerIndex);
    else SwitchInputFromGamepadToDesktop(playerIndex);
    // Here players count from 0, while showModeLabel counts from 1.
    showModeLabel(playerIndex + 1);
}

// Replaces the stored bindings and the table with the defaults, then redraws each row for its
// player's current mode, which stays unchanged.
void SetupInputs::DefaultInputsParameters() {
    writeDefaultBindings(prefsOf(*this), defaultInputsValues.get(), &ListOfInputs,
                         [this](const std::string& problem) { print(problem); });
    showAllRows();
}

void SetupInputs::LoadInputsValues() { loadBindings(prefsOf(*this), ListOfInputs); }

void SetupInputs::StopAllInputRoutines() {
    // This also ends a pending navigationOnAtEndOfFrame, so navigationOn has to be called directly
    // below or navigation would stay off.
    stopAllRoutines();
    if (b_WaitForInputs) {
        b_WaitForInputs = false;
        // Puts the labels back to the bindings in the table. The flag is cleared first so that the
        // next visit can start a recording.
        showAllRows();
    }
    navigationOn();
    for (int player = 1; player <= 2; ++player)
        if (vexa::Text* info = infoOf(player)) info->text.clear();
}

// Shows the keyboard strings and hides rows 6 to 8. It does not change the mode; callers set that
// first.
void SetupInputs::SwitchInputFromGamepadToDesktop(int PlayerNumber) {
    for (int player = 1; player <= 2; ++player) {
        // PlayerNumber counts from 0 and the loop from 1, so 1 selects player 2 only, and 2 lets
        // both through.
        if (PlayerNumber != 2 && PlayerNumber != player - 1) continue;
        if (static_cast<size_t>(player - 1) >= ListOfVisualizationObjects.size()) continue;
        const auto& column = ListOfVisualizationObjects[static_cast<size_t>(player - 1)];
        for (int j = 0; j < kBindingActionCount; ++j) {
            // Done before the button check, so a row without a button still gets its text.
            if (vexa::Text* label = at(column.InputNames, j))
                label->text = ListOfInputs[static_cast<size_t>(player - 1)].Desktop[static_cast<size_t>(j)];
            vexa::Button* button = at(column.Buttons, j);
            // A row without a button is skipped whole, so its name and shadow keep their state.
            if (!button || j < kHiddenInKeyboardMode) continue;
            if (vexa::Text* name = at(column.Names, j)) name->gameObject().setActive(false);
            button->gameObject().setActive(false);
            if (GameObject* shadow = at(column.Shadow, j)) shadow->setActive(false);
        }
    }
}

// The counterpart of SwitchInputFromGamepadToDesktop: shows rows 6 to 8 again and fills the labels
// with the pad strings. The mode must already be set here as well.
void SetupInputs::SwitchInputFromKeyboardToGamepad(int PlayerNumber) {
    for (int player = 1; player <= 2; ++player) {
        if (PlayerNumber != 2 && PlayerNumber != player - 1) continue;
        if (static_cast<size_t>(player - 1) >= ListOfVisualizationObjects.size()) continue;
        const auto& column = ListOfVisualizationObjects[static_cast<size_t>(player - 1)];
        for (int j = 0; j < kBindingActionCount; ++j) {
            vexa::Button* button = at(column.Buttons, j);
            if (button && j >= kHiddenInKeyboardMode) {
                if (vexa::Text* name = at(column.Names, j)) name->gameObject().setActive(true);
                button->gameObject().setActive(true);
                if (GameObject* shadow = at(column.Shadow, j)) shadow->setActive(true);
            }
            if (vexa::Text* label = at(column.InputNames, j))
                label->text = ListOfInputs[static_cast<size_t>(player - 1)].Gamepad[static_cast<size_t>(j)];
        }
    }
}

// Any number other than 2 yields player 1's mode.
const std::string& SetupInputs::modeOf(int player) const { return player == 2 ? s_ControllerTypeP2 : s_ControllerType; }

// Both lookups use at(), which throws on a player or slot outside the table, so callers check
// first.
const std::string& SetupInputs::bindingShown(int player, int slot) const {
    const _ListOfInputs& p = ListOfInputs.at(static_cast<size_t>(player - 1));
    return (modeOf(player) == kGamepad ? p.Gamepad : p.Desktop).at(static_cast<size_t>(slot));
}

void SetupInputs::showRow(int player, int slot) {
    if (player < 1 || static_cast<size_t>(player - 1) >= ListOfVisualizationObjects.size()) return;
    // A slot with no label ends here, before bindingShown is asked for it.
    if (vexa::Text* label = at(ListOfVisualizationObjects[static_cast<size_t>(player - 1)].InputNames, slot))
        label->text = bindingShown(player, slot);
}

void SetupInputs::showAllRows() {
    for (int player = 1; player <= 2; ++player)
        for (int j = 0; j < kBindingActionCount; ++j) showRow(player, j);
}

void SetupInputs::showModeLabel(int player) {
    GameObject* button =
        engine().find(player == 1 ? kObject_Btn_Choose_Controller_J1 : kObject_Btn_Choose_Controller_J2);
    // A scene without the button, or a button without its text child, is passed over.
    if (vexa::Text* label = button ? buttonLabel(*button) : nullptr) label->text = modeOf(player);
}

vexa::Text* SetupInputs::infoOf(int player) const {
    if (player < 1 || static_cast<size_t>(player - 1) >= ListOfVisualizationObjects.size()) return nullptr;
    return ListOfVisualizationObjects[static_cast<size_t>(player - 1)].Info;
}

// Looks at direct children only and stops at the first with the right name; if that child has no
// Text, the result is null.
vexa::Text* SetupInputs::buttonLabel(const GameObject& button) const {
    for (vexa::Transform* child : button.transform().children())
        if (child->gameObject().name == kObject_txt) return child->gameObject().getComponent<vexa::Text>();
    return nullptr;
}

// player is both the loop counter and the result, so a match leaves it at the owner. The button
// for slot 3 of player 2 gives 3 with player at 2; an unknown name gives -1 with player at 0.
int SetupInputs::rowOfButton(const std::string& name, int& player) const {
    for (player = 1; player <= 2; ++player)
        for (int j = 0; j < kBindingActionCount; ++j)
            if (name == remapButtonName(kBindingActions[static_cast<size_t>(j)], player)) return j;
    player = 0;
    return -1;
}

int SetupInputs::playerOfSelected() const {
    if (contains(s_currentButtonToModify, "J1")) return 1;
    if (contains(s_currentButtonToModify, "J2")) return 2;
    return 0;
}

int SetupInputs::connectedPads() const {
    const auto* input = engine().findModule<vexa::InputService>();
    int n = 0;
    // Empty names are not counted: three entries with one empty make two pads. Without an input
    // service the count is 0.
    if (input)
        for (const std::string& name : input->getJoystickNames()) n += name.empty() ? 0 : 1;
    return n;
}

void SetupInputs::navigationOff() {
    // Cancels an earlier end-of-frame restore, which would otherwise switch navigation back on
    // during the new off period.
    stopRoutine("navigation");
    if (eventSystem) eventSystem->setNavigationEnabled(false);
    navigationOffByUs_ = true;
}

void SetupInputs::navigationOn() {
    // Only what this screen switched off, and only on an event system still running: when the
    // scene closes it may be gone before this page.
    if (!navigationOffByUs_) return;
    // Cleared before the check below, so a second call does nothing even if the event system was
    // gone.
    navigationOffByUs_ = false;
    const auto* ui = engine().findModule<vexa::UiSystem>();
    // The pointer is compared with the running event system before it is used.
    if (eventSystem && ui && ui->eventSystem() == eventSystem) eventSystem->setNavigationEnabled(true);
}

// navigationOff can stop this while it waits, and then the restore does not happen.
vexa::Routine SetupInputs::navigationOnAtEndOfFrame() {
    co_await vexa::endOfFrame();
    navigationOn();
}

} // namespace vexa_game
