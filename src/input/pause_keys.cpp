/*
 * Polls the pause keys once per frame, passes a press to the scene's PauseManager, then brings the
 * display object in line with the race manager's pause flag. The display follows that flag and not
 * the key press.
 */
#include "input/pause_keys.h"

#include "platform/assets/field_traits.h"
#include "platform/input/input_service.h"
#include "platform/input/key_code.h"
#include "race/game_manager.h"
#include "race/pause_manager.h"
#include "state/pref_keys.h"
#include "state/scene_names.h"

namespace vexa_game {

void PauseKeys::reflect(vexa::Fields<PauseKeys>& f) {
    f("b_Escape", &PauseKeys::b_Escape)("obj_PauseDisplay", &PauseKeys::obj_PauseDisplay);
}

bool PauseKeys::pausePressed() const {
    const auto* input = engine().findModule<vexa::InputService>();
    // Without an input service nothing counts as pressed.
    if (!input) return false;
    if (input->getKeyDown(vexa::KeyCode::P)) return true;
    if (b_Escape && input->getKeyDown(vexa::KeyCode::Escape)) return true;
    // Read every time: the remapping screen may change them during the race.
    for (int player = 1; player <= 2; ++player) {
        const std::string name = prefsOf(*this).getString(bindingKey(player, kDevice_Pad, kAction_Pause));
        const vexa::KeyCode key = vexa::keyFromName(name);
        // A stored name that resolves to KeyCode::None is skipped, so an unbound Pause never
        // fires.
        if (key != vexa::KeyCode::None && input->getKeyDown(key)) return true;
    }
    return false;
}

void PauseKeys::update() {
    if (pausePressed())
        if (GameObject* o = engine().find(kObject_PauseManager))
            if (PauseManager* pause = o->getComponent<PauseManager>()) pause->PauseGame();
    if (!obj_PauseDisplay) return;
    // With no race manager the race counts as running, which hides the display.
    const bool paused = Game_Manager::instance && Game_Manager::instance->b_Pause;
    // Touches the object only when its state differs, not every frame.
    if (obj_PauseDisplay->activeSelf() != paused) obj_PauseDisplay->setActive(paused);
}

} // namespace vexa_game
