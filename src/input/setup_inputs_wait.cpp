// Waiting for the new key, axis or button, the checks that refuse one, and recording it.
//
// Keys and full axes already held when a wait begins (the Return or pad button that started it,
// a stick still pushed) count only once they have been let go, so the press that starts a wait
// is never taken as its answer.
#include "input/setup_inputs.h"

#include <algorithm>
#include <cmath>

#include "input/check_for_inputs.h"
#include "platform/input/input_service.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "state/pref_keys.h"
#include "state/scene_names.h"

namespace vexa_game {

namespace {

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// The pad index counts from 0 and the axis from 1, so pad 0 with axis 3 gives "Joystick1Axis3".
std::string axisName(size_t pad, int axis) {
    return "Joystick" + std::to_string(pad + 1) + "Axis" + std::to_string(axis);
}

// The comparison is exact: a stick at 0.98 is neither taken as an answer nor counted as held.
bool fullDeflection(float v) { return v == 1.f || v == -1.f; }

constexpr int kFirstButtonOnlyAction = 5;  // Respawn, Validate, Back and Pause take no axis
// gamepadAxes indexes axisHeldAtWaitStart_ by pad without a check of its own, so its caller keeps
// the pad below this.
constexpr int kAxisPads = 2;               // pads whose axes can be recorded
constexpr double kMessageSeconds = 2;

} // namespace

// Returns the first key, in allKeyCodes order, that went down this frame. It leaves
// heldAtWaitStart_ out of account, since a key that goes down now is a fresh press.
vexa::KeyCode SetupInputs::FindTheKeyCodeUpdate() const {
    const auto* input = engine().findModule<vexa::InputService>();
    if (!input || !input->anyKeyDown()) return vexa::KeyCode::None;
    for (vexa::KeyCode k : vexa::allKeyCodes())
        if (k != vexa::KeyCode::None && input->getKeyDown(k)) return k;
    return vexa::KeyCode::None;
}

// Returns the first key held now that was not already held when the wait began. The order of
// allKeyCodes decides between several, not the order of pressing.
vexa::KeyCode SetupInputs::FindTheKeyCode() const {
    const auto* input = engine().findModule<vexa::InputService>();
    if (!input || !input->anyKey()) return vexa::KeyCode::None;
    for (vexa::KeyCode k : vexa::allKeyCodes())
        if (k != vexa::KeyCode::None && !heldAtWaitStart_.test(static_cast<size_t>(vexa::toInt(k))) &&
            input->getKey(k))
            return k;
    return vexa::KeyCode::None;
}

// The index after the name keeps two pads of the same model apart: two pads called "Pad" become
// "Pad : 0" and "Pad : 1". UpdatePlayerPrefsGamepadInputs builds the same form to compare with, so
// the two must change together.
void SetupInputs::rebuildGamepadNames() {
    l_gamepadNames.clear();
    if (const auto* input = engine().findModule<vexa::InputService>()) {
        const std::vector<std::string> pads = input->getJoystickNames();
        for (size_t i = 0; i < pads.size(); ++i) l_gamepadNames.push_back(pads[i] + " : " + std::to_string(i));
    }
    gamepadNamesBuilt_ = true;
}

// Starts a wait: stops menu navigation, puts the prompt in the label, redraws the other rows,
// notes what is held, then starts the routine for the player's device.
void SetupInputs::ChangeInput(vexa::Text* label, int PlayerNumber) {
    m_Text = label;
    navigationOff();
    b_WaitForInputs = true;
    if (label) label->text = "press key";
    GameObject* selected = eventSystem ? eventSystem->currentSelectedGameObject() : nullptr;
    const std::string labelHolder = label ? label->gameObject().name : std::string();
    for (int player = 1; player <= 2; ++player) {
        if (static_cast<size_t>(player - 1) >= ListOfVisualizationObjects.size()) continue;
        const auto& buttons = ListOfVisualizationObjects[static_cast<size_t>(player - 1)].Buttons;
        for (size_t j = 0; j < buttons.size() && j < static_cast<size_t>(kBindingActionCount); ++j) {
            const vexa::Button* b = buttons[j];
            if (!b) continue;
            const std::string& name = b->gameObject().name;
            // The selected button and the one holding the label are left out, since redrawing them
            // would replace the prompt written above.
            if ((!selected || name != selected->name) && name != labelHolder) showRow(player, static_cast<int>(j));
        }
    }
    rebuildGamepadNames();
    // What is held has to be noted before resetInputAxes below, because after the reset this frame
    // reads no input and nothing would seem held.
    heldAtWaitStart_.reset();
    axisHeldAtWaitStart_ = {};
    if (auto* input = engine().findModule<vexa::InputService>()) {
        for (vexa::KeyCode k : vexa::allKeyCodes())
            if (k != vexa::KeyCode::None && input->getKey(k)) heldAtWaitStart_.set(static_cast<size_t>(vexa::toInt(k)));
        for (size_t pad = 0; pad < kAxisPads; ++pad)
            for (int a = 1; a <= vexa::kPadAxes; ++a)
                axisHeldAtWaitStart_[pad][static_cast<size_t>(a - 1)] = fullDeflection(input->getAxisRaw(axisName(pad, a)));
        input->resetInputAxes();
    }
    // Set before the routine starts, because the routines use it to choose where messages go. The
    // mode is read once here, so a wait keeps its device to the end.
    waitingPlayer_ = PlayerNumber;
    if (modeOf(PlayerNumber) == kGamepad) startRoutine("wait", New_Input_Gamepad());
    else startRoutine("wait", New_Input_Keyboard());
}

// Keys and axes held since the wait began stop being skipped once let go.
void SetupInputs::forgetReleased() {
    const auto* input = engine().findModule<vexa::InputService>();
    if (!input) return;
    // Marks are only removed here, never added, so a key let go and pressed again counts as an
    // answer. None needs no test of its own, as ChangeInput never marks it.
    for (vexa::KeyCode k : vexa::allKeyCodes())
        if (heldAtWaitStart_.test(static_cast<size_t>(vexa::toInt(k))) && !input->getKey(k))
            heldAtWaitStart_.reset(static_cast<size_t>(vexa::toInt(k)));
    // An axis is released as soon as it leaves full deflection, not when it is centred: going from
    // 1 to 0.9 is enough.
    for (size_t pad = 0; pad < kAxisPads; ++pad)
        for (int a = 1; a <= vexa::kPadAxes; ++a)
            if (!fullDeflection(input->getAxisRaw(axisName(pad, a)))) axisHeldAtWaitStart_[pad][static_cast<size_t>(a - 1)] = false;
}

// Looks once a frame until a key goes down. The first key found ends the wait, whether it is
// accepted or refused.
vexa::Routine SetupInputs::New_Input_Keyboard() {
    // The frame that started the wait reads no input (it was reset).
    co_await vexa::nextFrame();
    for (;;) {
        forgetReleased();
        const auto* input = engine().findModule<vexa::InputService>();
        // Frames without a new press are passed over, so a key that is merely held never answers
        // by itself.
        vexa::KeyCode key = input && input->anyKeyDown() ? FindTheKeyCode() : vexa::KeyCode::None;
        // A key pressed and let go between two frames is down without being held.
        if (key == vexa::KeyCode::None && input && input->anyKeyDown()) key = FindTheKeyCodeUpdate();
        if (key == vexa::KeyCode::None) {
            co_await vexa::nextFrame();
            continue;
        }
        // Cleared before the key is checked, so a refusal ends the wait as well and the player has
        // to start another.
        b_WaitForInputs = false;
        const std::string name(vexa::keyName(key));
        // A refusal has already redrawn the row and shown its message, so nothing is written here
        // in that case.
        if (!keyboardInputRefused(key, waitingPlayer_)) {
            if (m_Text) m_Text->text = name;
            UpdatePlayerPrefsKeyboardInputs(name);
        }
        // On again once this frame's events are past, so the answering key does not also navigate.
        startRoutine("navigation", navigationOnAtEndOfFrame());
        co_return;
    }
}

// Returns true after showing the reason and redrawing the row, or false with nothing touched. The
// order of the tests picks the message: an Escape that is already bound reports a used key, not a
// cancel.
bool SetupInputs::keyboardInputRefused(vexa::KeyCode key, int player) {
    const std::string_view name = vexa::keyName(key);
    std::string message;
    bool used = false;
    // Both the other player's keys and the row being changed are searched, so pressing the key a
    // row already has is refused too.
    for (const _ListOfInputs& p : ListOfInputs) used = used || std::ranges::count(p.Desktop, std::string(name)) > 0;
    if (used) message = "Key is already used";
    else if (contains(name, "Button")) message = "Joystick button is not allowed";
    else if (contains(name, "Mouse")) {
        message = "Mouse button is not allowed";
        // With nothing selected, all rows are redrawn instead of the one being changed.
        if (!eventSystem || !eventSystem->currentSelectedGameObject()) {
            showAllRows();
            NewTextInfo(infoOf(player), message);
            return true;
        }
    } else if (key == vexa::KeyCode::Escape) message = "Input canceled";
    else return false;
    // rowOfButton gives the slot and fills in the player. A negative slot means no row matched,
    // and then the label is emptied so the prompt does not stay.
    int rowPlayer = 0;
    const int slot = rowOfButton(s_currentButtonToModify, rowPlayer);
    if (slot >= 0) showRow(rowPlayer, slot);
    else if (m_Text) m_Text->text.clear();
    NewTextInfo(infoOf(player), message);
    return true;
}

// Runs until an axis, a button or Escape clears b_WaitForInputs. The flag is tested at the top of
// the loop, one frame after the answer, so navigation returns only once the answering press is
// past.
vexa::Routine SetupInputs::New_Input_Gamepad() {
    if (!gamepadNamesBuilt_) rebuildGamepadNames();
    co_await vexa::nextFrame();
    for (;;) {
        if (!b_WaitForInputs) {
            navigationOn();
            co_return;
        }
        forgetReleased();
        const auto* input = engine().findModule<vexa::InputService>();
        const std::vector<std::string> pads = input ? input->getJoystickNames() : std::vector<std::string>();
        bool anyPad = false;
        for (size_t i = 0; i < pads.size() && b_WaitForInputs; ++i) {
            // An empty name is a slot without a pad. The index still counts it, so in a list of ""
            // and "Pad" the second stays pad 1, with names that start with "Joystick2".
            if (pads[i].empty()) continue;
            anyPad = true;
            // Pads beyond kAxisPads can still answer with a button. The flag is tested again
            // before the buttons so that an axis and a button in one frame are not both recorded.
            if (i < kAxisPads) gamepadAxes(i);
            if (b_WaitForInputs) gamepadKeys(i);
        }
        // Escape still cancels when the pad has gone.
        if (!anyPad && b_WaitForInputs) gamepadKeys(pads.size());
        if (b_WaitForInputs) gamepadMouse();
        co_await vexa::nextFrame();
    }
}

// Must be called with a connected pad, which implies an input service, as the pointer is used
// without a test.
void SetupInputs::gamepadAxes(size_t pad) {
    const auto* input = engine().findModule<vexa::InputService>();
    // Every axis is tested: of several at full deflection the highest-numbered one stands.
    for (int a = 1; a <= vexa::kPadAxes; ++a) {
        const std::string name = axisName(pad, a);
        // An axis that rests at -1, as some triggers do, is marked as held when the wait begins
        // and so is not taken until it has moved.
        if (axisHeldAtWaitStart_[pad][static_cast<size_t>(a - 1)] || !fullDeflection(input->getAxisRaw(name))) continue;
        b_WaitForInputs = false;
        UpdatePlayerPrefsGamepadInputs(name, static_cast<int>(pad));
    }
}

// The prefix ends in "Button", so pad 0 looks for "Joystick1Button" and "Joystick10Button3" does
// not match it. A button name without a pad number does not match either, and the search goes on
// to the numbered one.
void SetupInputs::gamepadKeys(size_t pad) {
    const auto* input = engine().findModule<vexa::InputService>();
    const std::string prefix = "Joystick" + std::to_string(pad + 1) + "Button";
    for (vexa::KeyCode k : vexa::allKeyCodes()) {
        if (k == vexa::KeyCode::None || heldAtWaitStart_.test(static_cast<size_t>(vexa::toInt(k))) || !input->getKey(k))
            continue;
        // Escape ends the wait with nothing stored, and the row shows its old binding again.
        if (k == vexa::KeyCode::Escape) {
            int rowPlayer = 0;
            const int slot = rowOfButton(s_currentButtonToModify, rowPlayer);
            if (slot >= 0) showRow(rowPlayer, slot);
            b_WaitForInputs = false;
            NewTextInfo(infoOf(waitingPlayer_), "Input canceled");
            return;
        }
        const std::string_view name = vexa::keyName(k);
        if (name.starts_with(prefix)) {
            const std::string_view number = name.substr(prefix.size());
            // Only one or two characters may follow the prefix; otherwise the search goes on with
            // the next key.
            if (number.empty() || number.size() > 2) continue;
            b_WaitForInputs = false;
            UpdatePlayerPrefsGamepadInputs(std::string(name), static_cast<int>(pad));
            return;
        }
    }
}

// A mouse button is refused without clearing b_WaitForInputs, so the gamepad wait goes on, unlike
// the keyboard one.
void SetupInputs::gamepadMouse() {
    if (!contains(vexa::keyName(FindTheKeyCode()), "Mouse")) return;
    if (!eventSystem || !eventSystem->currentSelectedGameObject()) {
        showAllRows();
        return;
    }
    int rowPlayer = 0;
    const int slot = rowOfButton(s_currentButtonToModify, rowPlayer);
    if (slot >= 0) {
        showRow(1, slot);
        showRow(2, slot);
    }
    NewTextInfo(infoOf(waitingPlayer_), "Mouse button is not allowed");
}

// The name of the button being changed encodes both action and player, so the loops try each pair
// until the name fits. The list is updated with the store because keyboardInputRefused looks for
// used keys there.
void SetupInputs::UpdatePlayerPrefsKeyboardInputs(const std::string& newString) {
    for (int n = 1; n <= 2; ++n)
        for (int j = 0; j < kBindingActionCount; ++j) {
            const std::string_view action = kBindingActions[static_cast<size_t>(j)];
            if (s_currentButtonToModify != remapButtonName(action, n)) continue;
            prefsOf(*this).setString(bindingKey(n, kDevice_Desktop, action), newString);
            ListOfInputs.at(static_cast<size_t>(n - 1)).Desktop.at(static_cast<size_t>(j)) = newString;
        }
}

// A pad may only answer for the player with its own number. If pad 1 answers for a row of player
// 1, " : 1" is compared with " : 0", nothing matches, and the message asks for Joystick 1.
void SetupInputs::UpdatePlayerPrefsGamepadInputs(const std::string& newString, int gamepadNumber) {
    const auto* input = engine().findModule<vexa::InputService>();
    const std::vector<std::string> pads = input ? input->getJoystickNames() : std::vector<std::string>();
    const std::string answering = static_cast<size_t>(gamepadNumber) < pads.size()
                                      ? pads[static_cast<size_t>(gamepadNumber)] + " : " + std::to_string(gamepadNumber)
                                      : std::string();
    const bool axis = contains(newString, "Axis");
    bool matched = false;
    // The smallest of the three counts keeps p a valid index into l_gamepadNames and within the
    // two players.
    const size_t players = std::min<size_t>({static_cast<size_t>(connectedPads()), l_gamepadNames.size(), 2});
    for (size_t p = 0; p < players; ++p)
        for (int j = 0; j < kBindingActionCount; ++j) {
            const int player = static_cast<int>(p) + 1;
            if (s_currentButtonToModify != remapButtonName(kBindingActions[static_cast<size_t>(j)], player) ||
                l_gamepadNames[p] != answering)
                continue;
            matched = true;
            std::vector<std::string>& slots = ListOfInputs.at(p).Gamepad;
            auto store = [&](int slot) {
                prefsOf(*this).setString(bindingKey(player, kDevice_Pad, slot), newString);
                slots.at(static_cast<size_t>(slot)) = newString;
            };
            // This still counts as matched: the right pad answered, only with the wrong kind of
            // control, so the message about the joystick number is not shown.
            if (axis && j >= kFirstButtonOnlyAction) {
                showRow(player, j);
                NewTextInfo(infoOf(player), "You need to use a Joystick button");
            } else if (axis && j <= 1) {
                // The first two actions share one axis, so an axis given for either row is stored
                // in slots 0 and 1. A button goes into its own slot alone.
                store(0);
                store(1);
                if (m_Text) m_Text->text = newString;
                SwitchInputFromKeyboardToGamepad(static_cast<int>(p));
            } else {
                store(j);
                if (m_Text) m_Text->text = newString;
            }
        }
    if (!matched) {
        int rowPlayer = 0;
        const int slot = rowOfButton(s_currentButtonToModify, rowPlayer);
        if (slot >= 0) showRow(rowPlayer, slot);
        NewTextInfo(infoOf(rowPlayer), "You need to use Joystick " + std::to_string(rowPlayer));
    }
    // Runs after a refusal as well as after a stored binding.
    if (GameObject* check = engine().find(kObject_Check_GamepadInputs))
        if (auto* navigation = check->getComponent<CheckForInputs>()) navigation->updateInputs();
}

void SetupInputs::NewTextInfo(vexa::Text* label, const std::string& text) {
    // The earlier message's timer has to stop first, or it would clear the new text before its two
    // seconds are up.
    stopRoutine("message");
    if (!label) return;
    label->text = text;
    startRoutine("message", messageRoutine(label));
}

vexa::Routine SetupInputs::messageRoutine(vexa::Ref<vexa::Text> label) {
    double shown = 0;
    while (shown < kMessageSeconds) {
        co_await vexa::nextFrame();
        shown += time().deltaTime;
    }
    // The label may have gone while the message was showing, so the reference is tested again
    // before use.
    if (label) label->text.clear();
}

} // namespace vexa_game
