/*
 * Keeps the global volume the same in the preference store, the audio service, a slider and an
 * on/off toggle. On waking it loads the stored volume, or stores the default if there is none, and
 * sets the controls; later changes go through apply, which saves and applies the value. Slider,
 * toggle and audio service may each be missing.
 */
#include "menu/audio_manager.h"

#include <string>

#include "platform/assets/field_traits.h"
#include "platform/audio/audio_service.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "state/pref_keys.h"

namespace vexa_game {

void AudioManager::reflect(vexa::Fields<AudioManager>& f) {
    f("volume", &AudioManager::volume)("tmpSliderVolume", &AudioManager::tmpSliderVolume)(
        "tmpToggleEnebleAudio", &AudioManager::tmpToggleEnebleAudio);
}

void AudioManager::apply() {
    prefsOf(*this).setFloat(std::string(kGlobalVolume), volume);
    if (auto* audio = engine().findModule<vexa::AudioService>()) audio->setListenerVolume(volume);
}

void AudioManager::awake() {
    PrefStore& prefs = prefsOf(*this);
    const std::string key(kGlobalVolume);
    if (prefs.hasKey(key)) {
        volume = prefs.getFloat(key, kGlobalVolume_Default);
    } else {
        volume = kGlobalVolume_Default;
        prefs.setFloat(key, volume);
    }
    if (tmpSliderVolume) tmpSliderVolume->setValue(volume);
    if (auto* audio = engine().findModule<vexa::AudioService>()) audio->setListenerVolume(volume);
    if (tmpToggleEnebleAudio && volume != 0) tmpToggleEnebleAudio->setIsOn(true);
}

void AudioManager::ChangeGlobalVolume(float newVolume) {
    volume = newVolume;
    apply();
    if (!tmpToggleEnebleAudio) return;
    // Volume 0 and the toggle's off state go together, so moving the slider away from 0 turns the
    // toggle on again.
    if (newVolume == 0) tmpToggleEnebleAudio->setIsOn(false);
    else if (!tmpToggleEnebleAudio->isOn) tmpToggleEnebleAudio->setIsOn(true);
}

void AudioManager::MuteUnmuteAudio(bool newAudioState) {
    // Unmuting sets 0.5, whatever the volume was before muting.
    volume = newAudioState ? 0.5f : 0.f;
    apply();
    if (tmpSliderVolume) tmpSliderVolume->setValue(volume);
}

} // namespace vexa_game
