#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/audio/audio_clip.h"
#include "platform/core/engine_module.h"

namespace vexa {

class AudioListener;
class AudioSource;
class Log;

struct AudioOptions {
    bool sound = true;  // false: no device is opened at all
    std::string device; // OpenAL device name; empty = the default device
};

// OpenAL when sound is wanted and a device opens; otherwise the null backend,
// saying why in one log line (stdout without a log). Never fails.
std::unique_ptr<AudioBackend> openAudioBackend(const AudioOptions& options, Log* log = nullptr);

// The engine's audio: owns the backend, the listener, the clip library and
// the scene's sources, which it brings up to date once per frame after the
// late updates, then advances the device clock by the frame's real time.
class AudioService final : public EngineModule {
public:
    explicit AudioService(std::unique_ptr<AudioBackend> backend = nullptr); // null backend when empty
    ~AudioService() override;
    AudioService(const AudioService&) = delete;
    AudioService& operator=(const AudioService&) = delete;

    AudioBackend& backend() { return *backend_; }
    const AudioBackend& backend() const { return *backend_; }

    // The listener. With an enabled AudioListener component its object's pose
    // wins every frame; otherwise the pose set here holds.
    void setListenerPose(Vector3 position, Quaternion rotation);
    Vector3 listenerPosition() const { return listenerPosition_; }
    Quaternion listenerRotation() const { return listenerRotation_; }
    void setListenerVolume(float volume); // the global volume, clamped to 0..1
    float listenerVolume() const { return listenerVolume_; }
    // Holds every sound where it is, as a pause menu does; sources keep
    // their playing state and go on where they stopped.
    void setPaused(bool paused);
    bool paused() const { return paused_; }

    // Real time of the frame (s), used by the next lateFrame. Without it the
    // attached engine's unscaled frame time is used: sound ignores time scale.
    void setFrameTime(float seconds);
    // Brings sources up to date and advances the device by dt (s). lateFrame
    // calls it; tests without an engine may call it directly.
    void advance(float dt);

    // The clip library. Synthesised clips join it on first request and make
    // their samples only when a device reads them (the null backend never does).
    // nullptr for an unknown name.
    const AudioClip* clip(std::string_view name);
    // Adds a clip under its name; throws std::invalid_argument if the name is taken.
    const AudioClip& addClip(AudioClip clip);
    void preloadSynthesisedClips();
    // Clips in the library and how many of them hold samples (a deferred clip nobody read holds none).
    std::size_t clipCount() const { return clips_.size(); }
    std::size_t clipsWithSamples() const;

    // Called by the components.
    void addSource(AudioSource& source);
    void removeSource(AudioSource& source);
    void addListener(AudioListener& listener);
    void removeListener(AudioListener& listener);
    AudioListener* activeListener() const { return listeners_.empty() ? nullptr : listeners_.back(); }

    void attach(Engine& engine) override;
    void lateFrame() override;
    void shutdown() override; // closes the device; the null backend takes over

private:
    void applyListener();

    std::map<std::string, std::unique_ptr<AudioClip>, std::less<>> clips_;
    std::unique_ptr<AudioBackend> backend_;
    std::vector<AudioSource*> sources_;
    std::vector<AudioListener*> listeners_; // enabled ones, the last enabled leads
    Engine* engine_ = nullptr;
    Vector3 listenerPosition_;
    Quaternion listenerRotation_ = Quaternion::identity();
    float listenerVolume_ = 1;
    bool paused_ = false;
    float frameTime_ = 0;
    bool frameTimeSet_ = false;
};

} // namespace vexa
