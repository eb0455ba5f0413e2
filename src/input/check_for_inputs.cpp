// Keys are scanned in ascending code order, so of two keys down in one frame the lower code wins.
#include "input/check_for_inputs.h"

#include "menu/menu_manager.h"
#include "menu/toggle_sound_manager.h"
#include "platform/assets/field_traits.h"
#include "platform/input/input_service.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "race/pause_menu.h"
#include "state/scene_names.h"
#include "state/pref_keys.h"

namespace vexa_game {

namespace {

// The engine's default tag, which UI buttons keep; a pad presses only those.
constexpr std::string_view kTag_Untagged = "Untagged";

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

} // namespace

void CheckForInputs::reflect(vexa::Fields<CheckForInputs>& f) {
    f("eventSystem", &CheckForInputs::eventSystem)("l_gamepadNames", &CheckForInputs::l_gamepadNames)(
        "inputValidateJoystick1", &CheckForInputs::inputValidateJoystick1)(
        "inputValidateJoystick2", &CheckForInputs::inputValidateJoystick2)(
        "inputPauseJoystick1", &CheckForInputs::inputPauseJoystick1)(
        "inputPauseJoystick2", &CheckForInputs::inputPauseJoystick2)("obj_Result", &CheckForInputs::obj_Result)(
        "obj_SaveYourScore", &CheckForInputs::obj_SaveYourScore);
}

// The lookup replaces any event system set in the scene file, even when it finds none. Without one
// nothing counts as selected, so pad presses on buttons stop, while the pause key still works.
void CheckForInputs::start() {
    GameObject* o = engine().find(kObject_EventSystem);
    eventSystem = o ? o->getComponent<vexa::EventSystem>() : nullptr;
    if (!eventSystem)
        print("Vexa Creator : This scene needs an object named EventSystem with an event system on it, "
              "for the menus to work with a keyboard or a gamepad");
    updateInputs();
}

// Bindings are cached as key names, so a change in the preferences has no effect here until this
// runs again.
void CheckForInputs::updateInputs() {
    PrefStore& prefs = prefsOf(*this);
    inputValidateJoystick1 = prefs.getString(bindingKey(1, kDevice_Pad, "Validate"));
    inputPauseJoystick1 = prefs.getString(bindingKey(1, kDevice_Pad, "Pause"));
    inputValidateJoystick2 = prefs.getString(bindingKey(2, kDevice_Pad, "Validate"));
    inputPauseJoystick2 = prefs.getString(bindingKey(2, kDevice_Pad, "Pause"));
}

// Considers only keys that went down in this frame, and returns None when none of them is a
// Validate binding of either player.
vexa::KeyCode CheckForInputs::FindTheKeyCodeUpdate() const {
    const auto* input = engine().findModule<vexa::InputService>();
    if (!input) return vexa::KeyCode::None;
    for (vexa::KeyCode k : vexa::allKeyCodes()) {
        if (k == vexa::KeyCode::None || !input->getKeyDown(k)) continue;
        const std::string_view name = vexa::keyName(k);
        if (name == inputValidateJoystick1 || name == inputValidateJoystick2) return k;
    }
    return vexa::KeyCode::None;
}

vexa::KeyCode CheckForInputs::FindThePauseKeyCodeUpdate() const {
    const auto* input = engine().findModule<vexa::InputService>();
    if (!input) return vexa::KeyCode::None;
    for (vexa::KeyCode k : vexa::allKeyCodes()) {
        if (k == vexa::KeyCode::None || !input->getKeyDown(k)) continue;
        const std::string_view name = vexa::keyName(k);
        // P is accepted whatever the players have bound.
        if (name == inputPauseJoystick1 || name == inputPauseJoystick2 || name == "P") return k;
    }
    return vexa::KeyCode::None;
}

// A handled pad press ends the frame, so a button bound to both Validate and Pause does not press
// a widget and open the menu at once. A selected pause button is not untagged, so it falls through
// to the second check.
void CheckForInputs::update() {
    if (padPress()) return;
    if (pauseWanted() && openingAllowed()) F_OpenMenu();
}

bool CheckForInputs::padPress() {
    const auto* input = engine().findModule<vexa::InputService>();
    GameObject* selected = eventSystem ? eventSystem->currentSelectedGameObject() : nullptr;
    if (!input || !input->anyKeyDown() || !selected || selected->tag != kTag_Untagged) return false;
    const vexa::KeyCode key = FindTheKeyCodeUpdate();
    const std::string_view name = vexa::keyName(key);
    // Turns away a keyboard key stored as the Validate binding, because its name has no "Button"
    // in it.
    if (!contains(name, "Button")) return false;
    const std::vector<std::string> pads = input->getJoystickNames();
    l_gamepadNames.clear();
    for (size_t i = 0; i < pads.size(); ++i) l_gamepadNames.push_back(pads[i] + " : " + std::to_string(i));
    // Pads are counted from 0 in the list but from 1 in key names: i = 0 and b = 3 gives
    // "Joystick1Button3". At most one combination matches, so the widget is pressed at most once.
    // A name without a pad number matches none, yet the frame still counts as handled.
    for (size_t i = 0; i < pads.size(); ++i)
        for (int b = 0; b < vexa::kPadKeyButtons; ++b)
            if (name == "Joystick" + std::to_string(i + 1) + "Button" + std::to_string(b)) pressSelected(*selected);
    return true;
}

// Uses eventSystem unchecked: padPress gets here only with a selected object, which it can have
// only from an event system.
void CheckForInputs::pressSelected(GameObject& selected) {
    // Navigation is off while pressing, so the same press does not also submit.
    eventSystem->setNavigationEnabled(false);
    // The mute object is recognised by name and toggled through its sound component; its Button,
    // if it has one, is not pressed.
    if (selected.name == kObject_Mute) {
        if (auto* sound = selected.getComponent<ToggleSoundManager>()) sound->GamePadMuteUnMuteSound();
    } else if (auto* button = selected.getComponent<vexa::Button>()) {
        button->press();
    }
    eventSystem->setNavigationEnabled(true);
}

bool CheckForInputs::pauseWanted() const {
    const auto* input = engine().findModule<vexa::InputService>();
    if (!input) return false;
    GameObject* selected = eventSystem ? eventSystem->currentSelectedGameObject() : nullptr;
    // With an ordinary widget selected the pause key is ignored, so P cannot open the menu while
    // another menu has the focus. The selected pause button is the exception.
    const bool freeKey = input->anyKeyDown() && !selected;
    const bool onPauseButton = selected && selected->tag == kTag_btn_Pause;
    if (!freeKey && !onPauseButton) return false;
    const vexa::KeyCode key = FindThePauseKeyCodeUpdate();
    // A keyboard key bound as Pause is refused unless it is P, since only pad names contain the
    // searched word.
    return key == vexa::KeyCode::P || contains(vexa::keyName(key), "Button");
}

// A scene with neither panel always allows the menu. With both, both must be hidden; with just one
// of them the menu stays closed.
bool CheckForInputs::openingAllowed() const {
    if (!obj_Result && !obj_SaveYourScore) return true;
    return obj_Result && obj_SaveYourScore && !obj_Result->activeSelf() && !obj_SaveYourScore->activeSelf();
}

void CheckForInputs::F_OpenMenu() {
    // Rereads the bindings after the key was matched, so this press was still judged by the
    // earlier ones and later presses use the new.
    updateInputs();
    GameObject* canvas = engine().find(kObject_Canvas_MainMenu);
    // The menu manager is passed as null when the scene has no main menu canvas.
    openPauseMenu(engine(), canvas ? canvas->getComponent<Menu_Manager>() : nullptr, eventSystem);
}

} // namespace vexa_game
