#pragma once
#include <unordered_map>
#include <vector>

#include "platform/audio/audio_backend.h"

namespace vexa {

// Keeps every voice's state without a device: a playing voice advances by
// dt × pitch and a non-looping clip ends. Used headless and in tests, which
// can read the state back.
class NullAudioBackend final : public AudioBackend {
public:
    enum class State { Stopped, Playing, Paused };
    struct Voice {
        const AudioClip* clip = nullptr;
        State state = State::Stopped;
        float time = 0; // s
        float volume = 1;
        float pitch = 1;
        bool loop = false;
        Vector3 position;
        float spatialBlend = 0;
        float minDistance = 1;
        float maxDistance = 500;
    };

    std::string_view name() const override { return "null"; }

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
    void setListenerGain(float gain) override { listenerGain_ = clampGain(gain); }
    void setListenerPaused(bool paused) override { listenerPaused_ = paused; }

    void update(float dt) override;

    // Inspection.
    const Voice* voice(VoiceId voice) const;
    std::size_t voiceCount() const { return voices_.size(); }
    std::vector<VoiceId> voiceIds() const; // ascending: in order of creation
    Vector3 listenerPosition() const { return listenerPosition_; }
    Quaternion listenerRotation() const { return listenerRotation_; }
    float listenerGain() const { return listenerGain_; }
    bool listenerPaused() const { return listenerPaused_; }
    // The gain a listener would hear: volume × global volume × distance fall-off
    // weighted by the spatial blend; 0 unless playing.
    float heardGain(VoiceId voice) const;

private:
    Voice* find(VoiceId voice);

    std::unordered_map<VoiceId, Voice> voices_;
    VoiceId nextId_ = 1;
    Vector3 listenerPosition_;
    Quaternion listenerRotation_ = Quaternion::identity();
    float listenerGain_ = 1;
    bool listenerPaused_ = false;
};

} // namespace vexa
