/*
 * Drives the audio service against the null backend, which keeps voices and listener state without
 * a sound card. Calls on the service are checked twice where it matters: in the service's own
 * getters and in what arrived at the backend. The clip library is tested for identity, since
 * sources hold plain pointers to its clips. The last test steps time by hand through setFrameTime,
 * lateFrame and advance, because no engine is attached to supply it.
 */
#include "platform/audio/audio_service.h"

#include "audio_test_util.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/audio/synth.h"
#include "platform/core/log.h"

#include <limits>
#include <stdexcept>

#include <gtest/gtest.h>

namespace vexa {
namespace {

// The cast to a reference throws std::bad_cast when another backend is in place. Call it again
// after shutdown, which replaces the backend and leaves earlier references behind.
NullAudioBackend& nullBackend(AudioService& audio) {
    return dynamic_cast<NullAudioBackend&>(audio.backend());
}

TEST(AudioService, StartsOnTheNullBackendWithAFullVolumeListener) {
    AudioService audio;
    EXPECT_EQ(audio.backend().name(), "null");
    EXPECT_EQ(audio.listenerVolume(), 1.0f);
    EXPECT_FALSE(audio.paused());
    EXPECT_EQ(nullBackend(audio).listenerGain(), 1.0f);
}

TEST(AudioService, ListenerVolumeIsClampedAndReachesTheDevice) {
    AudioService audio;
    struct Step {
        float in, out;
    };
    // In order: a NaN keeps the last good value.
    const Step steps[] = {
        {0.3f, 0.3f},  {std::numeric_limits<float>::quiet_NaN(), 0.3f},
        {0.0f, 0.0f},  {1.0f, 1.0f},
        {-1.0f, 0.0f}, {2.5f, 1.0f},
    };
    // One service goes through all the steps, so the order counts: the NaN row expects the 0.3
    // left by the row before it.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.in);
        audio.setListenerVolume(s.in);
        EXPECT_FLOAT_EQ(audio.listenerVolume(), s.out);
        EXPECT_FLOAT_EQ(nullBackend(audio).listenerGain(), s.out);
    }
}

TEST(AudioService, ListenerPoseAndPauseReachTheDevice) {
    AudioService audio;
    const Quaternion turned = Quaternion::euler(0, 90, 0);
    audio.setListenerPose(Vector3(1, 2, 3), turned);
    EXPECT_EQ(audio.listenerPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(nullBackend(audio).listenerPosition(), Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(nullBackend(audio).listenerRotation().y, turned.y);

    audio.setPaused(true);
    EXPECT_TRUE(audio.paused());
    EXPECT_TRUE(nullBackend(audio).listenerPaused());
    audio.setPaused(false);
    EXPECT_FALSE(nullBackend(audio).listenerPaused());
}

TEST(AudioService, ShutdownSwapsInTheNullBackendKeepingTheListener) {
    auto device = std::make_unique<NullAudioBackend>();
    // Kept only to compare addresses after shutdown; it must not be dereferenced then, as the
    // service owned the object.
    NullAudioBackend* first = device.get();
    AudioService audio(std::move(device));
    audio.setListenerVolume(0.4f);
    audio.setPaused(true);
    audio.shutdown();
    EXPECT_NE(&audio.backend(), first);
    // The volume and pause set before the swap have to be handed on to the new backend, or the
    // listener would jump back to full volume and run again.
    EXPECT_FLOAT_EQ(nullBackend(audio).listenerGain(), 0.4f);
    EXPECT_TRUE(nullBackend(audio).listenerPaused());
}

TEST(AudioService, ClipLibraryMakesSynthesisedSoundsOnceAndTakesOwnClips) {
    AudioService audio;
    const AudioClip* engine = audio.clip("engine");
    ASSERT_NE(engine, nullptr);
    EXPECT_EQ(engine->name(), "engine");
    EXPECT_EQ(audio.clip("engine"), engine); // made once, same clip after
    EXPECT_EQ(audio.clip("no such sound"), nullptr);
    EXPECT_EQ(audio.clip(""), nullptr);

    const AudioClip& mine = audio.addClip(test::toneClip(0.5f, "horn"));
    EXPECT_EQ(audio.clip("horn"), &mine);
    // A name can be taken once. The second call clashes with a clip added by hand, the third with
    // one the library synthesised for the lookup above.
    EXPECT_THROW(audio.addClip(test::toneClip(0.5f, "horn")), std::invalid_argument);
    EXPECT_THROW(audio.addClip(test::toneClip(0.5f, "engine")), std::invalid_argument);

    audio.preloadSynthesisedClips();
    // After preloading, each name on the synthesised list has to resolve to a clip.
    for (std::string_view name : synthesisedClipNames()) EXPECT_NE(audio.clip(name), nullptr) << name;
}

TEST(AudioService, SoundNotWantedOpensNoDeviceAndSaysNothing) {
    Log log;
    log.setEcho(false);
    log.startCapture();
    auto backend = openAudioBackend(AudioOptions{.sound = false, .device = {}}, &log);
    EXPECT_EQ(backend->name(), "null");
    EXPECT_TRUE(log.captured().empty());
}

TEST(AudioService, AdvanceUsesTheFrameTimeGiven) {
    AudioService audio;
    NullAudioBackend& null = nullBackend(audio);
    // Five seconds, far longer than the 0.75 s played here, so the voice cannot end and rewind its
    // clock during the test.
    const AudioClip clip = test::toneClip(5.0f);
    const VoiceId v = null.createVoice();
    null.setClip(v, &clip);
    null.play(v);
    // A frame time set by hand serves one lateFrame and is then used up.
    audio.setFrameTime(0.25f);
    audio.lateFrame();
    EXPECT_NEAR(null.time(v), 0.25f, 1e-5f);
    audio.lateFrame(); // not attached, no frame time given: the clock stands
    EXPECT_NEAR(null.time(v), 0.25f, 1e-5f);
    audio.setFrameTime(-3.0f); // nonsense: no time passes
    audio.lateFrame();
    EXPECT_NEAR(null.time(v), 0.25f, 1e-5f);
    // Advance takes its step directly: 0.25 + 0.5 = 0.75 s.
    audio.advance(0.5f);
    EXPECT_NEAR(null.time(v), 0.75f, 1e-5f);
}

} // namespace
} // namespace vexa
