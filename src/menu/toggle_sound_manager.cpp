/*
 * Plays a click, flips the on/off toggle and passes its new state to the audio manager; the click
 * sounds even when the other two are not set.
 */
#include "menu/toggle_sound_manager.h"

#include "menu/audio_manager.h"
#include "platform/assets/field_traits.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/toggle.h"

namespace vexa_game {

void ToggleSoundManager::reflect(vexa::Fields<ToggleSoundManager>& f) {
    f("clic", &ToggleSoundManager::clic)("audioListener", &ToggleSoundManager::audioListener)(
        "toggle", &ToggleSoundManager::toggle);
}

void ToggleSoundManager::GamePadMuteUnMuteSound() {
    if (clic) clic->play();
    if (!audioListener || !toggle) return;
    toggle->setIsOn(!toggle->isOn);
    // Reads the toggle after the flip, so the manager follows the state it really holds.
    audioListener->MuteUnmuteAudio(toggle->isOn);
}

} // namespace vexa_game
