/*
 * Ties the scene's sources and listeners to one audio device. Each lateFrame picks the time step
 * and calls advance, which places the listener, syncs the sources and then updates the backend.
 * Listener pose, volume and pause are kept here as well as sent to the device, so a replacement
 * backend can be given the same state. Clips are owned by the library and found by name, the
 * synthesised ones being added when first asked for.
 */
#include "platform/audio/audio_service.h"

#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/audio/openal_audio_backend.h"
#include "platform/audio/synth.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

#include <fmt/format.h>

namespace vexa {

std::unique_ptr<AudioBackend> openAudioBackend(const AudioOptions& options, Log* log) {
    if (!options.sound) return std::make_unique<NullAudioBackend>();
    std::string error;
    if (auto openal = OpenAlAudioBackend::open(options.device, &error)) return openal;
    const std::string line = fmt::format("Audio: {}; the game goes on without sound", error);
    if (log)
        log->warn(line);
    else
        std::fprintf(stdout, "%s\n", line.c_str());
    return std::make_unique<NullAudioBackend>();
}

AudioService::AudioService(std::unique_ptr<AudioBackend> backend)
    : backend_(backend ? std::move(backend) : std::make_unique<NullAudioBackend>()) {
    applyListener();
}

AudioService::~AudioService() {
    // Sources may outlive the service (an engine torn down out of order): cut them loose.
    for (AudioSource* s : sources_) s->serviceGone();
    for (AudioListener* l : listeners_) l->serviceGone();
}

void AudioService::attach(Engine& engine) {
    engine_ = &engine;
}

void AudioService::applyListener() {
    backend_->setListenerPose(listenerPosition_, listenerRotation_);
    backend_->setListenerGain(listenerVolume_);
    backend_->setListenerPaused(paused_);
}

void AudioService::setListenerPose(Vector3 position, Quaternion rotation) {
    listenerPosition_ = position;
    listenerRotation_ = rotation;
    backend_->setListenerPose(position, rotation);
}

void AudioService::setListenerVolume(float volume) {
    // A NaN or infinite volume is ignored and the previous one stays.
    if (!std::isfinite(volume)) return;
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->setListenerGain(listenerVolume_);
}

void AudioService::setPaused(bool paused) {
    paused_ = paused;
    backend_->setListenerPaused(paused);
}

void AudioService::setFrameTime(float seconds) {
    // A negative or non-finite time becomes 0 but still counts as set, so it replaces the engine's
    // time for the next frame.
    frameTime_ = std::isfinite(seconds) ? std::max(seconds, 0.0f) : 0.0f;
    frameTimeSet_ = true;
}

void AudioService::advance(float dt) {
    // Runs before the sync and the device update, so an enabled listener's pose replaces one set
    // by hand earlier in the frame.
    if (AudioListener* l = activeListener()) l->pushPose(*this);
    // A source's sync may not add or remove sources, but be safe with a copy.
    const std::vector<AudioSource*> sources = sources_;
    for (AudioSource* s : sources) s->sync();
    backend_->update(dt);
}

void AudioService::lateFrame() {
    float dt = 0;
    if (frameTimeSet_)
        dt = frameTime_;
    else if (engine_)
        dt = engine_->time().unscaledDeltaTime;
    // The set time serves one frame; the next falls back to the engine's clock, or to 0 without an
    // engine, unless it is set again.
    frameTimeSet_ = false;
    advance(dt);
}

void AudioService::shutdown() {
    // Voices are released and clips forgotten while the old device still exists, since the
    // assignment below destroys it. The clips themselves stay in the library.
    for (AudioSource* s : sources_) s->releaseVoices();
    for (auto& [name, c] : clips_) backend_->forgetClip(*c);
    backend_ = std::make_unique<NullAudioBackend>();
    applyListener();
}

const AudioClip* AudioService::clip(std::string_view name) {
    if (auto it = clips_.find(name); it != clips_.end()) return it->second.get();
    const auto names = synthesisedClipNames();
    // Checked first so that only names the synthesiser lists reach it; a miss adds nothing to the
    // library.
    if (std::find(names.begin(), names.end(), name) == names.end()) return nullptr;
    return &addClip(synthesiseClip(name));
}

const AudioClip& AudioService::addClip(AudioClip clip) {
    if (clips_.count(clip.name()))
        throw std::invalid_argument(fmt::format("audio clip '{}' is already in the library", clip.name()));
    // Copied before the clip is moved from. The clip then lives on the heap, so the returned
    // reference stays valid as the library grows.
    std::string name = clip.name();
    auto owned = std::make_unique<AudioClip>(std::move(clip));
    const AudioClip& ref = *owned;
    clips_.emplace(std::move(name), std::move(owned));
    return ref;
}

std::size_t AudioService::clipsWithSamples() const {
    return static_cast<std::size_t>(
        std::count_if(clips_.begin(), clips_.end(), [](const auto& c) { return c.second->samplesMade(); }));
}

void AudioService::preloadSynthesisedClips() {
    for (std::string_view name : synthesisedClipNames()) clip(name);
}

void AudioService::addSource(AudioSource& source) {
    // A source added twice is kept once, so advance syncs it once per frame.
    if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) sources_.push_back(&source);
}

void AudioService::removeSource(AudioSource& source) {
    std::erase(sources_, &source);
}

void AudioService::addListener(AudioListener& listener) {
    // Erasing first moves a known listener to the back, where the leader is: adding A, B and A
    // again leaves B, A, and A leads.
    std::erase(listeners_, &listener);
    listeners_.push_back(&listener);
}

void AudioService::removeListener(AudioListener& listener) {
    std::erase(listeners_, &listener);
}

} // namespace vexa
