/*
 * Simulates playback as a table of voices, each moving between stopped, playing and paused. Calls
 * look the voice up by id and do nothing, or return a neutral value, when it is unknown. Time
 * moves only in update, which relies on a playing voice having a non-empty clip: play refuses to
 * start without one, and changing the clip stops the voice.
 */
#include "platform/audio/null_audio_backend.h"

#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

namespace vexa {

VoiceId NullAudioBackend::createVoice() {
    // Ids count up from 1, which leaves 0 free to mean no voice.
    const VoiceId id = nextId_++;
    voices_.emplace(id, Voice{});
    return id;
}

void NullAudioBackend::destroyVoice(VoiceId voice) {
    voices_.erase(voice);
}

NullAudioBackend::Voice* NullAudioBackend::find(VoiceId voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

std::vector<VoiceId> NullAudioBackend::voiceIds() const {
    std::vector<VoiceId> ids;
    ids.reserve(voices_.size());
    for (const auto& [id, v] : voices_) ids.push_back(id);
    // The map has no useful order; sorting the rising ids gives the order of creation.
    std::sort(ids.begin(), ids.end());
    return ids;
}

const NullAudioBackend::Voice* NullAudioBackend::voice(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

void NullAudioBackend::setClip(VoiceId voice, const AudioClip* clip) {
    if (Voice* v = find(voice)) {
        v->clip = clip;
        v->state = State::Stopped;
        v->time = 0;
    }
}

void NullAudioBackend::forgetClip(const AudioClip& clip) {
    // setClip changes the voice in place and neither adds nor removes entries, so calling it
    // inside this loop is fine.
    for (auto& [id, v] : voices_)
        if (v.clip == &clip) setClip(id, nullptr);
}

void NullAudioBackend::play(VoiceId voice) {
    Voice* v = find(voice);
    if (!v || !v->clip || v->clip->empty()) return;
    // Restarting a playing or paused voice rewinds it. A stopped one keeps its time, so a position
    // set beforehand with setTime is where it starts.
    if (v->state != State::Stopped) v->time = 0;
    v->state = State::Playing;
}

void NullAudioBackend::pause(VoiceId voice) {
    if (Voice* v = find(voice); v && v->state == State::Playing) v->state = State::Paused;
}

void NullAudioBackend::resume(VoiceId voice) {
    if (Voice* v = find(voice); v && v->state == State::Paused) v->state = State::Playing;
}

void NullAudioBackend::stop(VoiceId voice) {
    if (Voice* v = find(voice)) {
        v->state = State::Stopped;
        v->time = 0;
    }
}

bool NullAudioBackend::isPlaying(VoiceId voice) const {
    const Voice* v = this->voice(voice);
    return v && v->state == State::Playing;
}

bool NullAudioBackend::isPaused(VoiceId voice) const {
    const Voice* v = this->voice(voice);
    return v && v->state == State::Paused;
}

float NullAudioBackend::time(VoiceId voice) const {
    const Voice* v = this->voice(voice);
    return v ? v->time : 0.0f;
}

void NullAudioBackend::setTime(VoiceId voice, float seconds) {
    Voice* v = find(voice);
    if (!v || !v->clip || !std::isfinite(seconds)) return;
    // Seeking to 5 s in a 3 s clip stores 3, and a negative time stores 0.
    v->time = std::clamp(seconds, 0.0f, v->clip->length());
}

void NullAudioBackend::setVolume(VoiceId voice, float gain) {
    if (Voice* v = find(voice)) v->volume = clampGain(gain);
}

void NullAudioBackend::setPitch(VoiceId voice, float pitch) {
    if (Voice* v = find(voice)) v->pitch = clampPitch(pitch);
}

void NullAudioBackend::setLoop(VoiceId voice, bool loop) {
    if (Voice* v = find(voice)) v->loop = loop;
}

void NullAudioBackend::setSpatial(VoiceId voice, Vector3 position, float blend) {
    if (Voice* v = find(voice)) {
        v->position = position;
        v->spatialBlend = clampBlend(blend);
    }
}

void NullAudioBackend::setDistances(VoiceId voice, float minDistance, float maxDistance) {
    if (Voice* v = find(voice)) {
        v->minDistance = std::max(minDistance, 0.0f);
        // The maximum never drops below the minimum: 10 and 4 become 10 and 10.
        v->maxDistance = std::max(maxDistance, v->minDistance);
    }
}

void NullAudioBackend::setListenerPose(Vector3 position, Quaternion rotation) {
    listenerPosition_ = position;
    listenerRotation_ = rotation;
}

void NullAudioBackend::update(float dt) {
    // Written as a negated test so that a NaN step is refused along with zero and negative ones.
    if (listenerPaused_ || !(dt > 0)) return;
    for (auto& [id, v] : voices_) {
        if (v.state != State::Playing) continue;
        const float length = v.clip->length();
        v.time += dt * v.pitch;
        if (v.time < length) continue;
        if (v.loop) {
            // Keeps the overshoot, so loops don't drift: in a 2 s clip, 1.9 s plus a step of 0.1
            // at pitch 2 gives 2.1, which wraps to 0.1. A step longer than the clip wraps too.
            v.time = std::fmod(v.time, length);
        } else {
            v.state = State::Stopped;
            v.time = 0;
        }
    }
}

float NullAudioBackend::heardGain(VoiceId voice) const {
    const Voice* v = this->voice(voice);
    if (!v || v->state != State::Playing) return 0.0f;
    // Distance is taken to the blended point, not to the voice itself, which is how the spatial
    // blend weakens the fall-off. Volume 0.5, listener gain 0.5 and a fall-off of 1 give 0.25.
    const Vector3 heardAt = blendedPosition(listenerPosition_, v->position, v->spatialBlend);
    const float fall = distanceGain(distance(heardAt, listenerPosition_), v->minDistance, v->maxDistance);
    return v->volume * listenerGain_ * fall;
}

} // namespace vexa
