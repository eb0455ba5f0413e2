/*
 * Turns the fields and calls of one scene sound into commands for a voice on the audio backend.
 * The main clip uses one voice, made on first need and kept, while each one-shot gets its own
 * short-lived voice. The backend is reached through the service pointer, so voices must be
 * released before that pointer is cleared. A start on enable may stay pending until a clip is set;
 * sync, run by the service, starts it and then pushes the current fields to the voices.
 */
#include "platform/audio/audio_source.h"

#include "platform/audio/audio_service.h"
#include "platform/core/engine.h"

#include <algorithm>
#include <cmath>

namespace vexa {

AudioSource::~AudioSource() {
    releaseVoices();
    if (service_) service_->removeSource(*this);
}

// The lookup happens once, even when it finds nothing, so a source without a service doesn't
// search again on later calls.
AudioService* AudioSource::service() {
    if (!serviceLooked_) {
        serviceLooked_ = true;
        service_ = engine().findModule<AudioService>();
        if (service_) service_->addSource(*this);
    }
    return service_;
}

AudioBackend* AudioSource::backend() const {
    return service_ ? &service_->backend() : nullptr;
}

// Voice id 0 means none. A new voice has no clip yet, so voiceClip_ is cleared to make the next
// play or setTime attach one.
bool AudioSource::ensureVoice() {
    if (voice_) return true;
    AudioService* s = service();
    if (!s) return false;
    voice_ = s->backend().createVoice();
    voiceClip_ = nullptr;
    return voice_ != 0;
}

// Needs a backend, so callers check for one first. A volume of 1.5 with scale 0.5 gives gain 0.5;
// a NaN volume, which clamp would let through, gives 0.
void AudioSource::push(VoiceId voice, float volumeScale, bool looped) const {
    AudioBackend& b = *backend();
    const float gain = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    b.setVolume(voice, mute ? 0.0f : gain * std::max(volumeScale, 0.0f));
    b.setPitch(voice, pitch);
    b.setLoop(voice, looped);
    b.setSpatial(voice, transform().position(), spatialBlend);
    b.setDistances(voice, minDistance, maxDistance);
}

// Play-on-awake waits while the clip is unset (a source made in code gets its
// clip after it woke); any later use of the source starts it first, so the
// order of events is the same as if it had started at once.
void AudioSource::startPendingPlay() {
    if (playPending_ && playOnAwake && clip && isActiveAndEnabled()) play();
}

void AudioSource::awake() {
    AudioService* s = service();
    if (clip || clipName.empty() || !s) return;
    clip = s->clip(clipName);
    if (!clip) warn("audio: no clip '" + clipName + "' (object '" + gameObject().name + "'); the source stays silent");
}

void AudioSource::onEnable() {
    playPending_ = playOnAwake;
    startPendingPlay();
}

void AudioSource::onDisable() {
    playPending_ = false;
    stop();
}

// With the lookup marked as done and the pointer null, a late call can't join the service again,
// and the destructor finds nothing left to release.
void AudioSource::onDestroy() {
    releaseVoices();
    if (service_) service_->removeSource(*this);
    service_ = nullptr;
    serviceLooked_ = true;
}

void AudioSource::dropFinishedOneShots(AudioBackend& b) {
    std::erase_if(oneShots_, [&b](const OneShot& o) {
        // A paused one-shot doesn't count as playing, so without the second test it would be
        // destroyed and could not resume.
        if (b.isPlaying(o.voice) || b.isPaused(o.voice)) return false;
        b.destroyVoice(o.voice);
        return true;
    });
}

void AudioSource::play() {
    playPending_ = false;
    if (!clip || !isActiveAndEnabled() || !ensureVoice()) return;
    AudioBackend& b = *backend();
    // Attaching a clip stops the voice and resets its time, so it is done only when the clip
    // changed.
    if (voiceClip_ != clip) {
        b.setClip(voice_, clip);
        voiceClip_ = clip;
    }
    push(voice_, 1.0f, loop);
    b.play(voice_);
}

void AudioSource::pause() {
    // A pending start runs first so that it ends up paused here, instead of starting at the next
    // sync.
    startPendingPlay();
    AudioBackend* b = backend();
    if (!b) return;
    if (voice_) b->pause(voice_);
    for (const OneShot& o : oneShots_) b->pause(o.voice);
}

void AudioSource::unPause() {
    startPendingPlay();
    AudioBackend* b = backend();
    if (!b) return;
    if (voice_) b->resume(voice_);
    for (const OneShot& o : oneShots_) b->resume(o.voice);
}

void AudioSource::stop() {
    playPending_ = false;
    AudioBackend* b = backend();
    if (!b) return;
    if (voice_) b->stop(voice_);
    for (const OneShot& o : oneShots_) b->destroyVoice(o.voice);
    oneShots_.clear();
}

bool AudioSource::isPlaying() const {
    if (service_ && playPending_ && playOnAwake && clip && isActiveAndEnabled()) return true;
    const AudioBackend* b = backend();
    if (!b) return false;
    if (voice_ && b->isPlaying(voice_)) return true;
    return std::any_of(oneShots_.begin(), oneShots_.end(),
                       [b](const OneShot& o) { return b->isPlaying(o.voice); });
}

void AudioSource::playOneShot(const AudioClip* oneShot, float volumeScale) {
    startPendingPlay();
    if (!oneShot || !isActiveAndEnabled()) return;
    AudioService* s = service();
    if (!s) return;
    AudioBackend& b = s->backend();
    dropFinishedOneShots(b);
    if (oneShots_.size() >= kMaxOneShots) { // the oldest makes room
        b.destroyVoice(oneShots_.front().voice);
        oneShots_.erase(oneShots_.begin());
    }
    const VoiceId v = b.createVoice();
    if (!v) return;
    b.setClip(v, oneShot);
    // Cleaned before it is stored, because sync pushes the same scale again later.
    const float scale = std::isfinite(volumeScale) ? volumeScale : 0.0f;
    push(v, scale, false);
    b.play(v);
    oneShots_.push_back({v, scale});
}

float AudioSource::time() const {
    const AudioBackend* b = backend();
    return b && voice_ ? b->time(voice_) : 0.0f;
}

void AudioSource::setTime(float seconds) {
    startPendingPlay();
    if (!clip || !ensureVoice()) return;
    AudioBackend& b = *backend();
    // The clip must be attached before seeking. On a stopped source, setTime(2) followed by play()
    // then starts at 2 s, since play finds the clip already in place.
    if (voiceClip_ != clip) {
        b.setClip(voice_, clip);
        voiceClip_ = clip;
    }
    b.setTime(voice_, seconds);
}

void AudioSource::sync() {
    startPendingPlay();
    AudioBackend* b = backend();
    if (!b) return;
    if (voice_) push(voice_, 1.0f, loop);
    dropFinishedOneShots(*b);
    for (const OneShot& o : oneShots_) push(o.voice, o.volumeScale, false);
}

void AudioSource::releaseVoices() {
    if (AudioBackend* b = backend()) {
        if (voice_) b->destroyVoice(voice_);
        for (const OneShot& o : oneShots_) b->destroyVoice(o.voice);
    }
    voice_ = 0;
    voiceClip_ = nullptr;
    oneShots_.clear();
}

// Forgets the voice ids without calling the backend, unlike releaseVoices, and keeps service()
// returning null from here on.
void AudioSource::serviceGone() {
    service_ = nullptr;
    serviceLooked_ = true;
    voice_ = 0;
    voiceClip_ = nullptr;
    oneShots_.clear();
}

} // namespace vexa
