// Fades move the source's own volume frame by frame, so a fade started during the other replaces it.
#include "menu/manage_audio.h"

#include "platform/assets/field_traits.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/audio_source.h"

namespace vexa_game {

void ManageAudio::reflect(vexa::Fields<ManageAudio>& f) {
    f("_audio", &ManageAudio::_audio)("AudioRefVolume", &ManageAudio::AudioRefVolume)(
        "list_Sounds", &ManageAudio::list_Sounds)("list_AudioSource", &ManageAudio::list_AudioSource);
}

// The volume found here is what every fade in returns to, so it has to be read before a fade
// changes it.
void ManageAudio::start() {
    _audio = getComponent<vexa::AudioSource>();
    if (_audio) AudioRefVolume = _audio->volume;
}

void ManageAudio::audioFadeIn() {
    // This stops every routine of this component, so two fades never write the volume in the same
    // period.
    stopAllRoutines();
    startRoutine("I_audioFadeIn", I_audioFadeIn());
}

void ManageAudio::audioFadeOut() {
    stopAllRoutines();
    startRoutine("I_audioFadeOut", I_audioFadeOut());
}

vexa::Routine ManageAudio::I_audioFadeIn() {
    if (!_audio) co_return;
    if (!_audio->isPlaying()) _audio->play();
    float t = 0;
    // The steps head for 1 and grow with t, and the last 0.05 is set at once: with a reference of
    // 0.8 the loop ends at 0.75 or above, then the volume becomes 0.8.
    while (_audio->volume < AudioRefVolume - 0.05f) {
        t += time().deltaTime * 0.1f;
        _audio->volume += (1 - _audio->volume) * t;
        co_await vexa::nextFrame();
    }
    _audio->volume = AudioRefVolume;
}

vexa::Routine ManageAudio::I_audioFadeOut() {
    if (!_audio) co_return;
    float t = 0;
    // At 60 frames per second t gains about 0.00017 a frame, so after one second a frame removes
    // about 1% of the volume. Shrinking by a factor only nears zero, hence the cut at 0.05.
    while (_audio->volume > 0.05f) {
        t += time().deltaTime * 0.01f;
        _audio->volume *= 1 - t;
        co_await vexa::nextFrame();
    }
    _audio->volume = 0;
    _audio->stop();
}

void ManageAudio::PlayASound(int value) {
    // The negative test has to precede the cast to size_t, which would turn -1 into a huge index.
    if (!_audio || value < 0 || value >= static_cast<int>(list_Sounds.size())) return;
    const std::string& name = list_Sounds[static_cast<size_t>(value)];
    if (name.empty()) return;
    if (auto* audio = engine().findModule<vexa::AudioService>())
        if (const vexa::AudioClip* clip = audio->clip(name)) _audio->playOneShot(clip);
}

void ManageAudio::PlayASoundFromAudioSource(int value) {
    if (value < 0 || value >= static_cast<int>(list_AudioSource.size())) return;
    if (vexa::AudioSource* s = list_AudioSource[static_cast<size_t>(value)]) s->play();
}

} // namespace vexa_game
