#pragma once
#include <cstdint>
#include <string_view>

#include "platform/core/quaternion.h"
#include "platform/core/vector.h"

namespace vexa {

class AudioClip;

// A playing slot on the device. 0 is no voice.
using VoiceId = std::uint32_t;

// The device contract: voices (one clip each) and one listener. Positions are
// in the engine's world frame (x right, y up, z forward); the backend converts.
// Calls with an unknown voice do nothing and queries on it return defaults, so
// a voice the device could not give stays silent instead of failing the game.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    virtual std::string_view name() const = 0; // "null", "OpenAL Soft: <device>"

    virtual VoiceId createVoice() = 0;
    virtual void destroyVoice(VoiceId voice) = 0;

    // Stops the voice and rewinds it. nullptr detaches any clip.
    virtual void setClip(VoiceId voice, const AudioClip* clip) = 0;
    // The backend may keep device copies of clips; call before a clip dies.
    virtual void forgetClip(const AudioClip& clip) = 0;

    virtual void play(VoiceId voice) = 0;            // from the start (or the set time)
    virtual void pause(VoiceId voice) = 0;           // only a playing voice pauses
    virtual void resume(VoiceId voice) = 0;          // only a paused voice resumes
    virtual void stop(VoiceId voice) = 0;            // and rewind
    virtual bool isPlaying(VoiceId voice) const = 0; // false while paused
    virtual bool isPaused(VoiceId voice) const = 0;

    virtual float time(VoiceId voice) const = 0; // playback position, s into the clip
    virtual void setTime(VoiceId voice, float seconds) = 0;

    virtual void setVolume(VoiceId voice, float gain) = 0; // 0.. (1 = as recorded)
    virtual void setPitch(VoiceId voice, float pitch) = 0; // playback speed factor, > 0
    virtual void setLoop(VoiceId voice, bool loop) = 0;
    // blend 0 = plain stereo at the listener, 1 = fully positional at position.
    virtual void setSpatial(VoiceId voice, Vector3 position, float blend) = 0;
    // Full gain up to minDistance, falling as minDistance / distance, no further fall past maxDistance.
    virtual void setDistances(VoiceId voice, float minDistance, float maxDistance) = 0;

    virtual void setListenerPose(Vector3 position, Quaternion rotation) = 0;
    virtual void setListenerGain(float gain) = 0;    // global volume, 0..1
    virtual void setListenerPaused(bool paused) = 0; // holds every voice where it is

    // Once per frame with the frame's real time (s): advances clocks, ends clips.
    virtual void update(float dt) = 0;
};

// Limits shared by the backends so that both keep the same state.
inline constexpr float kMinPitch = 0.01f;
inline constexpr float kMaxPitch = 4.0f;

float clampPitch(float pitch);
float clampBlend(float blend);
float clampGain(float gain);
// Where a voice of the given blend is heard: at the listener for 0, at the
// source for 1, on the line between for values in between.
Vector3 blendedPosition(Vector3 listener, Vector3 source, float blend);
// Distance gain of a positional voice (inverse distance, clamped).
float distanceGain(float distance, float minDistance, float maxDistance);

} // namespace vexa
