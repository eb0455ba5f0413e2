/*
 * Plays voices through OpenAL: each voice id maps to an OpenAL source, and each clip to one buffer
 * shared by the voices that use it. open() gets the device and makes its context current before
 * the backend is built, and later calls bind that context again before touching OpenAL. A voice
 * that got no source keeps a valid id and stays silent. Start times, positions and the listener
 * position are also kept here, because stopped voices and partly positional ones need them later.
 * Pausing the listener holds the whole device where possible, and otherwise pauses the playing
 * sources one by one and remembers them.
 */
#include "platform/audio/openal_audio_backend.h"

#include "platform/audio/audio_clip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <fmt/format.h>

namespace vexa {
namespace {

// The engine's frame is left-handed with z forward; OpenAL's is right-handed
// with the listener looking down -z, so z flips.
void toAl(Vector3 v, ALfloat out[3]) {
    out[0] = v.x;
    out[1] = v.y;
    out[2] = -v.z;
}

// The sound system's own libraries (ALSA's, for one) write their complaints straight to
// standard error while a device is looked for; the caller reports the outcome in one line.
class QuietStderr {
public:
    // Points the process's standard error at /dev/null until the destructor puts it back, so
    // output from other threads is lost meanwhile too. The scope should stay short.
    explicit QuietStderr(bool quiet) {
        if (!quiet) return;
        std::fflush(stderr);
        saved_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);  // not handed to helpers the sound system starts
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // Redirects only if the old descriptor was saved, as it could not be restored otherwise.
        // Standard error then holds its own reference to /dev/null, so the extra descriptor can be
        // closed.
        if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
        if (null >= 0) close(null);
    }
    ~QuietStderr() {
        if (saved_ < 0) return;
        dup2(saved_, STDERR_FILENO);
        close(saved_);
    }
    // A copy would restore and close the same saved descriptor a second time.
    QuietStderr(const QuietStderr&) = delete;
    QuietStderr& operator=(const QuietStderr&) = delete;

private:
    // -1 means there is nothing to restore.
    int saved_ = -1;
};

// ALC string lists are NUL-separated and end with an empty string.
std::vector<std::string> splitList(const ALCchar* list) {
    std::vector<std::string> out;
    while (list && *list) {
        out.emplace_back(list);
        // Steps over the name and its NUL: "A", NUL, "B", NUL, NUL yields A and B. A null list
        // yields nothing.
        list += std::strlen(list) + 1;
    }
    return out;
}

} // namespace

// Owns the device and its context, including half-opened ones when open() fails midway. The
// context must stop being current before it is destroyed, and must be gone before the device is
// closed.
struct OpenAlAudioBackend::Device {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    // Both pointers stay null without the pause extension; setListenerPaused then falls back to
    // pausing single sources.
    LPALCDEVICEPAUSESOFT pauseDevice = nullptr;
    LPALCDEVICERESUMESOFT resumeDevice = nullptr;

    ~Device() {
        if (context) {
            if (alcGetCurrentContext() == context) alcMakeContextCurrent(nullptr);
            alcDestroyContext(context);
        }
        if (device) alcCloseDevice(device);
    }
};

std::vector<std::string> OpenAlAudioBackend::deviceNames() {
    if (alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT"))
        return splitList(alcGetString(nullptr, ALC_ALL_DEVICES_SPECIFIER));
    return splitList(alcGetString(nullptr, ALC_DEVICE_SPECIFIER));
}

std::unique_ptr<OpenAlAudioBackend> OpenAlAudioBackend::open(std::string_view deviceName,
                                                             std::string* error) {
    auto fail = [&](std::string message) -> std::unique_ptr<OpenAlAudioBackend> {
        if (error) *error = std::move(message);
        return nullptr;
    };
    const std::string wanted(deviceName);
    const std::string shown =
        wanted.empty() ? std::string("default device") : fmt::format("device '{}'", wanted);

    // A missing sound card is reported in our own one line; OpenAL Soft's
    // error chatter stays quiet unless the player asked for it.
    static const bool playerWantsChatter = std::getenv("ALSOFT_LOGLEVEL") != nullptr;  // before ours below
    // The last argument 0 keeps a value that is already set. The static above is read only once,
    // so a second open() doesn't mistake this "0" for the player's own setting.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    auto dev = std::make_unique<Device>();
    {
        // The inner block ends right after the device is opened, so standard error is back before
        // a failure is reported.
        const QuietStderr quiet(!playerWantsChatter);
        dev->device = alcOpenDevice(wanted.empty() ? nullptr : wanted.c_str());
    }
    if (!dev->device) return fail(fmt::format("OpenAL: cannot open the {}", shown));
    dev->context = alcCreateContext(dev->device, nullptr);
    // The distance model and Doppler calls below act on the current context, so it has to be made
    // current first. On failure the Device destructor cleans up what was opened.
    if (!dev->context || !alcMakeContextCurrent(dev->context))
        return fail(fmt::format("OpenAL: cannot create a context on the {}", shown));
    if (alcIsExtensionPresent(dev->device, "ALC_SOFT_pause_device")) {
        dev->pauseDevice =
            reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(dev->device, "alcDevicePauseSOFT"));
        dev->resumeDevice =
            reinterpret_cast<LPALCDEVICERESUMESOFT>(alcGetProcAddress(dev->device, "alcDeviceResumeSOFT"));
    }
    // Gain is reference / (reference + rolloff × (distance - reference)), with the distance held
    // between the reference and maximum distances. With reference 2, rolloff 1 and distance 8 that
    // is 2 / (2 + 6) = 0.25.
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    alDopplerFactor(0.0f); // no velocities are fed, and pitch belongs to the game
    return std::unique_ptr<OpenAlAudioBackend>(new OpenAlAudioBackend(std::move(dev)));
}

OpenAlAudioBackend::OpenAlAudioBackend(std::unique_ptr<Device> device) : device_(std::move(device)) {
    const ALCenum which = alcIsExtensionPresent(device_->device, "ALC_ENUMERATE_ALL_EXT")
                              ? ALC_ALL_DEVICES_SPECIFIER
                              : ALC_DEVICE_SPECIFIER;
    // Asked with an open device, this returns that device's own name rather than the list, so the
    // real name is known even when the default was requested.
    const ALCchar* spec = alcGetString(device_->device, which);
    deviceName_ = spec ? spec : "";
    name_ = "OpenAL Soft: " + deviceName_;
    setListenerPose(Vector3::zero(), Quaternion::identity());
}

// Sources go before buffers, because OpenAL refuses to delete a buffer still attached to a source.
// The context outlives this body, since device_ is destroyed after it.
OpenAlAudioBackend::~OpenAlAudioBackend() {
    bind();
    for (auto& [id, v] : voices_)
        if (v.source) {
            alSourceStop(v.source);
            alDeleteSources(1, &v.source);
        }
    for (auto& [clip, buffer] : buffers_) alDeleteBuffers(1, &buffer);
}

// OpenAL calls carry no context argument and act on whichever is current, so methods call this,
// directly or through state(), before using a source.
void OpenAlAudioBackend::bind() const {
    if (alcGetCurrentContext() != device_->context) alcMakeContextCurrent(device_->context);
}

OpenAlAudioBackend::Voice* OpenAlAudioBackend::find(VoiceId voice) {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

const OpenAlAudioBackend::Voice* OpenAlAudioBackend::find(VoiceId voice) const {
    auto it = voices_.find(voice);
    return it == voices_.end() ? nullptr : &it->second;
}

VoiceId OpenAlAudioBackend::createVoice() {
    bind();
    Voice v;
    // Clears an older error so that the check below reports only on alGenSources.
    alGetError();
    alGenSources(1, &v.source);
    if (alGetError() != AL_NO_ERROR) v.source = 0;
    if (v.source) {
        alSourcef(v.source, AL_ROLLOFF_FACTOR, 1.0f);
        alSourcef(v.source, AL_REFERENCE_DISTANCE, 1.0f);
        alSourcef(v.source, AL_MAX_DISTANCE, 500.0f);
    }
    // The id is handed out even without a source. Callers then see a normal voice whose playback
    // calls do nothing, rather than a failure.
    const VoiceId id = nextId_++;
    voices_.emplace(id, v);
    // The local copy will do here, as placing only reads the voice. With blend 0 it starts fixed
    // to the listener.
    placeVoice(v);
    return id;
}

void OpenAlAudioBackend::destroyVoice(VoiceId voice) {
    auto it = voices_.find(voice);
    if (it == voices_.end()) return;
    bind();
    if (it->second.source) {
        alSourceStop(it->second.source);
        alDeleteSources(1, &it->second.source);
    }
    voices_.erase(it);
    std::erase(heldByListenerPause_, voice);
}

// Uploads a clip on first use and returns the cached buffer afterwards. The cache key is the
// clip's address, so forgetClip must run before a clip is freed, or a new clip at that address
// would get the old sound. A failure returns 0 and isn't cached, so the next setClip tries again.
unsigned OpenAlAudioBackend::bufferFor(const AudioClip& clip) {
    if (auto it = buffers_.find(&clip); it != buffers_.end()) return it->second;
    const std::vector<std::int16_t> pcm = clip.toInt16();
    ALuint buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    if (alGetError() != AL_NO_ERROR) return 0;
    // The size is in bytes, so 1000 samples pass 2000. OpenAL copies the data, which lets pcm go
    // at the end of the call.
    alBufferData(buffer, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.data(),
                 static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip.sampleRate());
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    buffers_.emplace(&clip, buffer);
    return buffer;
}

void OpenAlAudioBackend::setClip(VoiceId voice, const AudioClip* clip) {
    Voice* v = find(voice);
    if (!v) return;
    bind();
    v->clip = clip;
    v->startTime = 0;
    if (!v->source) return;
    // OpenAL rejects a buffer change on a playing or paused source, so it is stopped first. Buffer
    // 0 detaches the old clip, and an empty clip or a failed upload leaves it that way.
    alSourceStop(v->source);
    alSourcei(v->source, AL_BUFFER, 0);
    if (clip && !clip->empty()) alSourcei(v->source, AL_BUFFER, static_cast<ALint>(bufferFor(*clip)));
}

// Voices let go of the buffer first, since it can't be deleted while attached.
void OpenAlAudioBackend::forgetClip(const AudioClip& clip) {
    for (auto& [id, v] : voices_)
        if (v.clip == &clip) setClip(id, nullptr);
    if (auto it = buffers_.find(&clip); it != buffers_.end()) {
        bind();
        alDeleteBuffers(1, &it->second);
        buffers_.erase(it);
    }
}

// Also binds the context when there is a source, which is why some callers use the source
// afterwards without binding themselves.
int OpenAlAudioBackend::state(const Voice& v) const {
    if (!v.source) return AL_STOPPED;
    bind();
    ALint s = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &s);
    return s;
}

void OpenAlAudioBackend::play(VoiceId voice) {
    Voice* v = find(voice);
    if (!v || !v->source || !v->clip || v->clip->empty()) return;
    bind();
    const int s = state(*v);
    // A voice already under way restarts from 0. A stopped one keeps the start time that setTime
    // stored for it.
    if (s == AL_PLAYING || s == AL_PAUSED) {
        alSourceStop(v->source);
        v->startTime = 0;
    }
    alSourceRewind(v->source);
    alSourcePlay(v->source);
    // The source is playing by now, so the offset takes effect at once: a stored 2 makes it jump
    // to 2 s. It is then cleared, so it serves one play only.
    if (v->startTime > 0) alSourcef(v->source, AL_SEC_OFFSET, v->startTime);
    v->startTime = 0;
}

void OpenAlAudioBackend::pause(VoiceId voice) {
    Voice* v = find(voice);
    if (!v) return;
    // A voice held by the listener pause stays paused when the listener resumes.
    if (std::erase(heldByListenerPause_, voice) > 0) return;
    if (state(*v) == AL_PLAYING) alSourcePause(v->source);
}

void OpenAlAudioBackend::resume(VoiceId voice) {
    Voice* v = find(voice);
    // The state test matters because alSourcePlay would start a stopped source and restart a
    // playing one.
    if (v && state(*v) == AL_PAUSED) alSourcePlay(v->source);
}

void OpenAlAudioBackend::stop(VoiceId voice) {
    Voice* v = find(voice);
    if (!v) return;
    v->startTime = 0;
    if (!v->source) return;
    bind();
    alSourceStop(v->source);
    // Without this, the end of a listener pause would start the stopped voice again.
    std::erase(heldByListenerPause_, voice);
}

// A voice held by the listener pause still counts as playing, although its source is paused. This
// matches device pausing, where sources keep their state, and keeps held one-shots from being
// dropped as finished.
bool OpenAlAudioBackend::isPlaying(VoiceId voice) const {
    const Voice* v = find(voice);
    if (!v) return false;
    if (std::find(heldByListenerPause_.begin(), heldByListenerPause_.end(), voice) !=
        heldByListenerPause_.end())
        return true;
    return state(*v) == AL_PLAYING;
}

bool OpenAlAudioBackend::isPaused(VoiceId voice) const {
    const Voice* v = find(voice);
    if (!v) return false;
    if (std::find(heldByListenerPause_.begin(), heldByListenerPause_.end(), voice) !=
        heldByListenerPause_.end())
        return false;
    return state(*v) == AL_PAUSED;
}

float OpenAlAudioBackend::time(VoiceId voice) const {
    const Voice* v = find(voice);
    if (!v || !v->source) return 0.0f;
    const int s = state(*v);
    // A stopped source has no useful offset, so the time waiting for the next play is returned
    // instead.
    if (s != AL_PLAYING && s != AL_PAUSED) return v->startTime;
    ALfloat t = 0;
    alGetSourcef(v->source, AL_SEC_OFFSET, &t);
    return t;
}

void OpenAlAudioBackend::setTime(VoiceId voice, float seconds) {
    Voice* v = find(voice);
    if (!v || !v->source || !v->clip || !std::isfinite(seconds)) return;
    // Limits the time to the clip: 5 s in a 3 s clip becomes 3. A running or paused source is
    // moved at once; otherwise the time waits in startTime for play.
    const float t = std::clamp(seconds, 0.0f, v->clip->length());
    const int s = state(*v);
    if (s == AL_PLAYING || s == AL_PAUSED)
        alSourcef(v->source, AL_SEC_OFFSET, t);
    else
        v->startTime = t;
}

// Gain, pitch and looping go straight to the source and aren't stored in the voice, so they have
// no effect on one without a source.
void OpenAlAudioBackend::setVolume(VoiceId voice, float gain) {
    const Voice* v = find(voice);
    if (!v || !v->source) return;
    bind();
    alSourcef(v->source, AL_GAIN, clampGain(gain));
}

void OpenAlAudioBackend::setPitch(VoiceId voice, float pitch) {
    const Voice* v = find(voice);
    if (!v || !v->source) return;
    bind();
    alSourcef(v->source, AL_PITCH, clampPitch(pitch));
}

void OpenAlAudioBackend::setLoop(VoiceId voice, bool loop) {
    const Voice* v = find(voice);
    if (!v || !v->source) return;
    bind();
    alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

// Works out the source position from the stored position and blend. It has to run again when
// either changes, or when the listener moves and the blend lies between 0 and 1.
void OpenAlAudioBackend::placeVoice(const Voice& v) const {
    if (!v.source) return;
    bind();
    ALfloat p[3] = {0, 0, 0};
    if (v.blend <= 0.0f) {
        // Plain stereo: stuck to the listener, no panning, no fall-off.
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
    } else {
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_FALSE);
        toAl(blendedPosition(listenerPosition_, v.position, v.blend), p);
    }
    alSourcefv(v.source, AL_POSITION, p);
}

// The position and blend are stored because setListenerPose needs them to place the voice again
// without a new call from its owner.
void OpenAlAudioBackend::setSpatial(VoiceId voice, Vector3 position, float blend) {
    Voice* v = find(voice);
    if (!v) return;
    v->position = position;
    v->blend = clampBlend(blend);
    placeVoice(*v);
}

void OpenAlAudioBackend::setDistances(VoiceId voice, float minDistance, float maxDistance) {
    const Voice* v = find(voice);
    if (!v || !v->source) return;
    bind();
    // Keeps the reference distance above zero, since it is the numerator of the fall-off formula.
    // Minimum 0 and maximum 0 both become 0.0001.
    const float lo = std::max(minDistance, 1e-4f);
    alSourcef(v->source, AL_REFERENCE_DISTANCE, lo);
    alSourcef(v->source, AL_MAX_DISTANCE, std::max(maxDistance, lo));
}

void OpenAlAudioBackend::setListenerPose(Vector3 position, Quaternion rotation) {
    bind();
    // Stored before the loop below, because placeVoice reads it to blend positions.
    listenerPosition_ = position;
    ALfloat p[3];
    toAl(position, p);
    alListenerfv(AL_POSITION, p);
    // OpenAL takes the forward vector in the first three values and the up vector in the last
    // three.
    ALfloat orientation[6];
    toAl(rotation * Vector3::forward(), orientation);
    toAl(rotation * Vector3::up(), orientation + 3);
    alListenerfv(AL_ORIENTATION, orientation);
    // Partly positional voices sit between the listener and their source.
    for (const auto& [id, v] : voices_)
        if (v.blend > 0.0f && v.blend < 1.0f) placeVoice(v);
}

void OpenAlAudioBackend::setListenerGain(float gain) {
    bind();
    alListenerf(AL_GAIN, clampGain(gain));
}

void OpenAlAudioBackend::setListenerPaused(bool paused) {
    if (paused == listenerPaused_) return;
    listenerPaused_ = paused;
    bind();
    if (device_->pauseDevice && device_->resumeDevice) {
        // Sources keep their playing state while the device is held.
        (paused ? device_->pauseDevice : device_->resumeDevice)(device_->device);
        return;
    }
    if (paused) {
        // Only playing voices are noted. If one voice plays and another was paused by its owner,
        // just the first is held, and just the first starts again on resume.
        for (const auto& [id, v] : voices_)
            if (state(v) == AL_PLAYING) {
                alSourcePause(v.source);
                heldByListenerPause_.push_back(id);
            }
    } else {
        // Voices that were paused, stopped or destroyed during the hold have already left the
        // list, so they aren't started here.
        for (VoiceId id : heldByListenerPause_)
            if (const Voice* v = find(id)) alSourcePlay(v->source);
        heldByListenerPause_.clear();
    }
}

void OpenAlAudioBackend::update(float) {
    // The device advances its sources by itself; drop any stale error so the
    // next call's check reads its own.
    bind();
    alGetError();
}

} // namespace vexa
