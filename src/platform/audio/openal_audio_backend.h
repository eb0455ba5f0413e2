#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace vexa {

// OpenAL Soft on a playback device. Open it only when sound is wanted; when no
// device opens the caller keeps the null backend. OpenAL Soft picks its
// drivers from ALSOFT_DRIVERS / ALSOFT_CONF, so a run without a sound card can
// still open its "No Output" device or its wave-file writer.
class OpenAlAudioBackend final : public AudioBackend {
public:
    // deviceName empty = the default device. Returns nullptr and the reason
    // when the device or its context cannot be had.
    static std::unique_ptr<OpenAlAudioBackend> open(std::string_view deviceName,
                                                    std::string* error = nullptr);
    // Playback devices the current drivers offer (may be empty).
    static std::vector<std::string> deviceNames();

    ~OpenAlAudioBackend() override;
    OpenAlAudioBackend(const OpenAlAudioBackend&) = delete;
    OpenAlAudioBackend& operator=(const OpenAlAudioBackend&) = delete;

    std::string_view name() const override { return name_; }
    const std::string& deviceName() const { return deviceName_; }

    VoiceId createVoice() override;
    void destroyVoice(VoiceId voice) override;
    void setClip(VoiceId voice, const AudioClip* clip) override;
    void forgetClip(const AudioClip& clip) override;

    void play(VoiceId voice) override;
    void pause(VoiceId voice) override;
    void resume(VoiceId voice) override;
    void stop(VoiceId voice) override;
    bool isPlaying(VoiceId voice) const override;
    bool isPaused(VoiceId voice) const override;
    float time(VoiceId voice) const override;
    void setTime(VoiceId voice, float seconds) override;

    void setVolume(VoiceId voice, float gain) override;
    void setPitch(VoiceId voice, float pitch) override;
    void setLoop(VoiceId voice, bool loop) override;
    void setSpatial(VoiceId voice, Vector3 position, float blend) override;
    void setDistances(VoiceId voice, float minDistance, float maxDistance) override;

    void setListenerPose(Vector3 position, Quaternion rotation) override;
    void setListenerGain(float gain) override;
    void setListenerPaused(bool paused) override;

    void update(float dt) override;

private:
    struct Voice {
        unsigned source = 0; // 0 when the device had no source left: the voice stays silent
        const AudioClip* clip = nullptr;
        float startTime = 0; // s, applied at the next play from stopped
        Vector3 position;
        float blend = 0;
    };
    struct Device;

    explicit OpenAlAudioBackend(std::unique_ptr<Device> device);
    void bind() const;
    Voice* find(VoiceId voice);
    const Voice* find(VoiceId voice) const;
    unsigned bufferFor(const AudioClip& clip);
    void placeVoice(const Voice& v) const;
    int state(const Voice& v) const;

    std::unique_ptr<Device> device_;
    std::string name_;
    std::string deviceName_;
    std::unordered_map<VoiceId, Voice> voices_;
    std::unordered_map<const AudioClip*, unsigned> buffers_;
    VoiceId nextId_ = 1;
    Vector3 listenerPosition_;
    bool listenerPaused_ = false;
    std::vector<VoiceId> heldByListenerPause_; // only without device pausing
};

} // namespace vexa
