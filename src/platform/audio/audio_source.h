#pragma once
#include <string>
#include <vector>

#include "platform/audio/audio_backend.h"
#include "platform/core/component.h"

namespace vexa {

class AudioClip;
class AudioService;
template <class T> class Fields;

// A sound on a scene object. Fields are read every frame (after the late
// updates), so game code just writes them; the object's position is where a
// positional sound comes from.
class AudioSource : public Component {
public:
    static void reflect(Fields<AudioSource>& f);
    const AudioClip* clip = nullptr;
    // Scene files name the clip ("engine", "music_race"); it is taken from the
    // audio service's library when the source wakes, unless clip is already set.
    std::string clipName;
    float volume = 1;  // 0..1 gain
    float pitch = 1;   // playback speed factor (also shifts the pitch)
    bool mute = false; // silent but still playing
    bool loop = false;
    bool playOnAwake = true; // starts when enabled, if a clip is set
    float spatialBlend = 0;  // 0 = plain stereo, 1 = fully positional; clamped to 0..1
    float minDistance = 1;   // units: full volume within
    float maxDistance = 500; // units: no further fall-off beyond

    ~AudioSource() override;

    void play(); // the clip from the start
    void pause();
    void unPause();
    void stop();            // also ends one-shots
    bool isPlaying() const; // the clip or a one-shot; false while paused
    // Plays clip once over whatever this source plays, at volume × volumeScale.
    void playOneShot(const AudioClip* oneShot, float volumeScale = 1);
    float time() const; // s into the clip
    void setTime(float seconds);

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Called by the audio service.
    void sync();          // push pose, volume, pitch; drop finished one-shots
    void releaseVoices(); // the device is going away; voices come back on demand
    void serviceGone();

private:
    struct OneShot {
        VoiceId voice;
        float volumeScale;
    };
    static constexpr std::size_t kMaxOneShots = 16;

    AudioService* service();       // found (and joined) on first use
    AudioBackend* backend() const; // nullptr until a voice was made
    bool ensureVoice();
    void push(VoiceId voice, float volumeScale, bool looped) const;
    void startPendingPlay();
    void dropFinishedOneShots(AudioBackend& b);

    AudioService* service_ = nullptr;
    bool serviceLooked_ = false;
    VoiceId voice_ = 0;
    const AudioClip* voiceClip_ = nullptr;
    std::vector<OneShot> oneShots_;
    bool playPending_ = false; // play-on-awake waiting for a clip set after creation
};

} // namespace vexa
