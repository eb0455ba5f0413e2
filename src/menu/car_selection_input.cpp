// The car selection's keys, pad buttons and sticks.
#include "menu/car_selection.h"

#include <array>

#include "platform/input/input_service.h"
#include "state/pref_keys.h"

namespace vexa_game {

namespace {
// Axes are numbered from 1 to this count in names such as "Joystick1Axis3".
constexpr int kStickAxes = 10;
constexpr float kStickPush = 0.5f;  // past this a stick steps once; back inside it releases
} // namespace

// Splits the action at its underscore: "Pad_Left" reads the pad's "Left" and "Desktop_Right" the
// desktop's "Right". Players are numbered from 1 here, unlike the slots. An action that was never
// stored gives the default binding.
std::string CarSelection::binding(int player, std::string_view action) const {
    const bool pad = action.rfind("Pad_", 0) == 0;
    const std::string_view word = action.substr(action.find('_') + 1);
    return prefsOf(*this).getString(bindingKey(player, pad ? kDevice_Pad : kDevice_Desktop, word),
                                    std::string(kBinding_Default));
}

// Makes one released latch for each joystick name now reported. Without an input service the list
// stays empty, and readSticks then has nothing to go through.
void CarSelection::updateInputs() {
    l_gamepadActivateJoystick.clear();
    if (auto* input = engine().findModule<vexa::InputService>())
        l_gamepadActivateJoystick.assign(input->getJoystickNames().size(), false);
}

void CarSelection::update() {
    if (!parentMenu || !parentMenu->activeInHierarchy()) return;
    readSticks();
    readKeys();
}

// Joystick 1 steps slot 0 and joystick 2 steps slot 1. A latch makes one push count as one step
// however many frames it lasts.
void CarSelection::readSticks() {
    auto* input = engine().findModule<vexa::InputService>();
    if (!input) return;
    // Pads that came after the page was made have no latch and take no part.
    const size_t pads = std::min<size_t>(2, l_gamepadActivateJoystick.size());
    const std::string padLeft1 = binding(1, "Pad_Left"), padLeft2 = binding(2, "Pad_Left");
    for (size_t j = 0; j < pads; ++j) {
        // Joystick names and bindings count from 1, while latches and slots count from 0.
        const int J = static_cast<int>(j) + 1;
        const std::string right = binding(J, "Pad_Right"), left = binding(J, "Pad_Left");
        for (int a = 1; a <= kStickAxes; ++a) {
            const std::string axis = "Joystick" + std::to_string(J) + "Axis" + std::to_string(a);
            const float v = input->getAxisRaw(axis);
            // With both directions bound to Joystick1Axis1, a reading of 0.7 steps forward and
            // sets the latch, later frames at 0.7 do nothing, and 0.2 releases it. A reading of
            // exactly 0.5 neither steps nor releases.
            if (v > kStickPush && !l_gamepadActivateJoystick[j] && right == axis) {
                l_gamepadActivateJoystick[j] = true;
                NextCar(static_cast<int>(j));
            } else if (v < -kStickPush && !l_gamepadActivateJoystick[j] && left == axis) {
                l_gamepadActivateJoystick[j] = true;
                lastCar(static_cast<int>(j));
            } else if (v > -kStickPush && v < kStickPush && l_gamepadActivateJoystick[j] &&
                       (padLeft1 == axis || padLeft2 == axis)) {
                l_gamepadActivateJoystick[j] = false;
            }
        }
    }
}

void CarSelection::readKeys() {
    auto* input = engine().findModule<vexa::InputService>();
    // Most frames have no new key, so this spares them the binding reads and the search through
    // all key codes.
    if (!input || !input->anyKeyDown()) return;
    const vexa::KeyCode k = FindTheKeyCodeUpdate();
    if (k == vexa::KeyCode::None) return;
    const std::string K(vexa::keyName(k));
    const int players = prefsOf(*this).getInt(std::string(kHowManyPlayers), kHowManyPlayers_Default);
    // Any stored count other than 2 is handled as one player, and player 2's keys then move
    // nothing.
    for (int p = 1; p <= (players == 2 ? 2 : 1); ++p) {
        const int s = p - 1;
        // The arrow keys always work for player 1, besides the bound keys.
        if (K == binding(p, "Desktop_Left") || (p == 1 && binding(1, "Desktop_Left") != "LeftArrow" && K == "LeftArrow"))
            lastCar(s);
        if (K == binding(p, "Desktop_Right") ||
            (p == 1 && binding(1, "Desktop_Right") != "RightArrow" && K == "RightArrow"))
            NextCar(s);
        if (K == binding(p, "Pad_Left")) lastCar(s);
        if (K == binding(p, "Pad_Right")) NextCar(s);
    }
}

// Returns a key that went down this frame and matches a binding of either player or a plain arrow,
// otherwise None. Which slot it moves is left to readKeys.
vexa::KeyCode CarSelection::FindTheKeyCodeUpdate() const {
    auto* input = engine().findModule<vexa::InputService>();
    if (!input) return vexa::KeyCode::None;
    std::array<std::string, 10> wanted = {binding(1, "Desktop_Left"), binding(2, "Desktop_Left"),
                                          binding(1, "Desktop_Right"), binding(2, "Desktop_Right"),
                                          binding(1, "Pad_Left"),      binding(2, "Pad_Left"),
                                          binding(1, "Pad_Right"),     binding(2, "Pad_Right"),
                                          "LeftArrow",                 "RightArrow"};
    for (vexa::KeyCode k : vexa::allKeyCodes()) {
        if (k == vexa::KeyCode::None || !input->getKeyDown(k)) continue;
        // Only the lowest-coded key pressed this frame counts.
        const std::string_view name = vexa::keyName(k);
        // An empty binding is skipped so that it cannot match a key without a name.
        for (const std::string& w : wanted)
            if (!w.empty() && w == name) return k;
        // An unrelated key ends the search too, so it hides a bound key that comes later in the
        // list and was pressed in the same frame.
        return vexa::KeyCode::None;
    }
    return vexa::KeyCode::None;
}

} // namespace vexa_game
