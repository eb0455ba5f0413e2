/*
 * Tests the null backend directly, without service or engine: voices are created, given a clip and
 * moved on by calling update with a time step. That clock is the reference for how playback should
 * behave, as tests of sources and of the service read their positions from it. The fixture
 * supplies one voice with a 2 s clip, and tests add others when they need them. Settings persist
 * on a voice between calls, so tests that loop over cases set again what each case depends on.
 */
#include "platform/audio/null_audio_backend.h"

#include "audio_test_util.h"

#include <limits>

#include <gtest/gtest.h>

namespace vexa {
namespace {

constexpr float kTol = 1e-4f;

struct NullBackendTest : ::testing::Test {
    NullAudioBackend backend;
    AudioClip clip = test::toneClip(2.0f); // 2 s
    // Needs the backend above to exist already, so the order of these members matters.
    VoiceId voice = backend.createVoice();

    void SetUp() override { backend.setClip(voice, &clip); }
    // Steps of 0.1 s by default, so ten frames make one second.
    void run(int frames, float dt = 0.1f) {
        for (int i = 0; i < frames; ++i) backend.update(dt);
    }
};

TEST_F(NullBackendTest, PlayingAdvancesByPitchAndEndsOrWraps) {
    struct Case {
        float pitch;
        bool loop;
        int frames; // of 0.1 s
        float time;
        bool playing;
    };
    const Case cases[] = {
        {1.0f, false, 10, 1.0f, true},  {0.5f, false, 10, 0.5f, true}, {1.5f, false, 10, 1.5f, true},
        {2.5f, false, 10, 0.0f, false}, // 2.5 s of clip in 1 s: over, rewound
        {2.5f, true, 10, 0.5f, true},   // looping wraps round
        {1.0f, true, 25, 0.5f, true},   {1.0f, false, 19, 1.9f, true}, {1.0f, false, 21, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "pitch " << c.pitch << " loop " << c.loop << " frames " << c.frames);
        // The cases share one voice. Stopping first clears the position and playing state left by
        // the case before.
        backend.stop(voice);
        backend.setPitch(voice, c.pitch);
        backend.setLoop(voice, c.loop);
        backend.play(voice);
        EXPECT_TRUE(backend.isPlaying(voice));
        run(c.frames);
        // For example, 25 looping frames are 2.5 s and wrap to 0.5 s in the 2 s clip. Without
        // looping, 19 frames stop short at 1.9 s, while 21 go past the end and leave a stopped
        // voice at 0.
        EXPECT_NEAR(backend.time(voice), c.time, kTol);
        EXPECT_EQ(backend.isPlaying(voice), c.playing);
    }
}

TEST_F(NullBackendTest, PauseHoldsResumeContinuesStopRewinds) {
    backend.play(voice);
    run(3);
    backend.pause(voice);
    EXPECT_FALSE(backend.isPlaying(voice));
    EXPECT_TRUE(backend.isPaused(voice));
    // Half a second goes by while paused and must not be added later, so two frames after resume
    // give 0.5 s and not 1 s.
    run(5);
    EXPECT_NEAR(backend.time(voice), 0.3f, kTol);

    backend.resume(voice);
    EXPECT_TRUE(backend.isPlaying(voice));
    run(2);
    EXPECT_NEAR(backend.time(voice), 0.5f, kTol);

    backend.stop(voice);
    EXPECT_FALSE(backend.isPlaying(voice));
    EXPECT_FALSE(backend.isPaused(voice));
    EXPECT_EQ(backend.time(voice), 0.0f);
    backend.resume(voice); // nothing to resume
    EXPECT_FALSE(backend.isPlaying(voice));
    // Pausing a stopped voice must not mark it as paused, or a later resume would start a sound
    // that nobody played.
    backend.pause(voice); // nothing to pause
    EXPECT_FALSE(backend.isPaused(voice));
}

TEST_F(NullBackendTest, PlayRestartsFromTheStartUnlessStoppedAtASetTime) {
    backend.play(voice);
    run(4);
    backend.play(voice); // while playing
    EXPECT_EQ(backend.time(voice), 0.0f);
    run(4);
    backend.pause(voice);
    backend.play(voice); // while paused
    EXPECT_TRUE(backend.isPlaying(voice));
    EXPECT_EQ(backend.time(voice), 0.0f);

    backend.stop(voice);
    // A time set on a stopped voice is the starting point for the next play: 1.25 s plus one frame
    // is 1.35 s. On a playing or paused voice, play goes back to 0.
    backend.setTime(voice, 1.25f);
    backend.play(voice);
    run(1);
    EXPECT_NEAR(backend.time(voice), 1.35f, kTol);
    backend.setTime(voice, 99.0f); // clamped to the clip
    EXPECT_NEAR(backend.time(voice), 2.0f, kTol);
}

TEST_F(NullBackendTest, ListenerPauseHoldsEveryVoiceWithoutStoppingIt) {
    const VoiceId other = backend.createVoice();
    backend.setClip(other, &clip);
    backend.setLoop(other, true);
    backend.play(voice);
    backend.play(other);
    run(2);
    backend.setListenerPaused(true);
    // Thirty frames are 3 s, longer than the clip, so the voice that does not loop would have
    // ended if its clock had run.
    run(30);
    EXPECT_TRUE(backend.isPlaying(voice));
    EXPECT_TRUE(backend.isPlaying(other));
    EXPECT_NEAR(backend.time(voice), 0.2f, kTol);
    EXPECT_NEAR(backend.time(other), 0.2f, kTol);
    backend.setListenerPaused(false);
    run(1);
    EXPECT_NEAR(backend.time(voice), 0.3f, kTol);
}

TEST_F(NullBackendTest, ValuesAreClampedToWhatADeviceTakes) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float in, blend, pitch, volume;
    };
    // One input goes to all three setters, and each has its own range: blend 0..1, pitch
    // kMinPitch..kMaxPitch, volume from 0 with no upper limit here. NaN becomes a neutral value, 1
    // for pitch and 0 for the others.
    const Case cases[] = {
        {-0.5f, 0.0f, kMinPitch, 0.0f}, {0.0f, 0.0f, kMinPitch, 0.0f}, {0.25f, 0.25f, 0.25f, 0.25f},
        {1.0f, 1.0f, 1.0f, 1.0f},       {3.0f, 1.0f, 3.0f, 3.0f},      {10.0f, 1.0f, kMaxPitch, 10.0f},
        {nan, 0.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        backend.setSpatial(voice, Vector3(1, 2, 3), c.in);
        backend.setPitch(voice, c.in);
        backend.setVolume(voice, c.in);
        const auto* v = backend.voice(voice);
        ASSERT_NE(v, nullptr);
        EXPECT_FLOAT_EQ(v->spatialBlend, c.blend);
        EXPECT_FLOAT_EQ(v->pitch, c.pitch);
        EXPECT_FLOAT_EQ(v->volume, c.volume);
        EXPECT_EQ(v->position, Vector3(1, 2, 3));
    }
}

TEST_F(NullBackendTest, HeardGainFollowsBlendDistanceAndGlobalVolume) {
    backend.play(voice);
    // Gain is the minimum distance over the distance, which is held between 1 and 50. At 200 it is
    // therefore 1 / 50 = 0.02.
    backend.setDistances(voice, 1.0f, 50.0f);
    backend.setListenerPose(Vector3(0, 0, 0), Quaternion::identity());
    struct Case {
        float blend;
        Vector3 at;
        float gain;
    };
    // Blend scales the distance before the fall-off is applied: at 0.5 a sound 10 away counts as 5
    // away, which gives 1 / 5 = 0.2.
    const Case cases[] = {
        {0.0f, {0, 0, 10}, 1.0f},   // plain stereo: distance does not matter
        {1.0f, {0, 0, 10}, 0.1f},   // 1 / 10
        {0.5f, {0, 0, 10}, 0.2f},   // heard from half way
        {1.0f, {0, 0.5f, 0}, 1.0f}, // inside the minimum distance
        {1.0f, {0, 0, 200}, 0.02f}, // no fall-off past the maximum distance
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blend);
        backend.setSpatial(voice, c.at, c.blend);
        EXPECT_NEAR(backend.heardGain(voice), c.gain, 1e-5f);
    }
    backend.setListenerGain(0.5f);
    // Builds on the last case, whose 0.02 is still set on the voice: 0.02 * 0.5 = 0.01.
    EXPECT_NEAR(backend.heardGain(voice), 0.01f, 1e-5f);
    backend.pause(voice);
    EXPECT_EQ(backend.heardGain(voice), 0.0f);
}

TEST_F(NullBackendTest, UnknownVoicesAndMissingClipsAreHarmless) {
    // An id this backend has not handed out. Setters ignore it and getters answer with false, 0 or
    // null.
    const VoiceId unknown = 999;
    backend.play(unknown);
    backend.setVolume(unknown, 1);
    backend.setClip(unknown, &clip);
    EXPECT_FALSE(backend.isPlaying(unknown));
    EXPECT_EQ(backend.time(unknown), 0.0f);
    EXPECT_EQ(backend.voice(unknown), nullptr);

    const VoiceId bare = backend.createVoice();
    backend.play(bare); // no clip: nothing to play
    EXPECT_FALSE(backend.isPlaying(bare));

    // A clip without samples counts as no clip: a looping voice could not wrap round a length of
    // zero.
    const AudioClip empty = AudioClip::fromFloat("empty", 1000, 1, {});
    backend.setClip(bare, &empty);
    backend.play(bare);
    EXPECT_FALSE(backend.isPlaying(bare));

    backend.play(voice);
    backend.forgetClip(clip); // a clip going away detaches and stops its voices
    EXPECT_FALSE(backend.isPlaying(voice));
    // The voice itself survives and can be given another clip; only its pointer to the old one is
    // cleared.
    EXPECT_EQ(backend.voice(voice)->clip, nullptr);

    backend.destroyVoice(voice);
    // Destroying a voice again does nothing, so the other voice is still there afterwards.
    backend.destroyVoice(voice);
    EXPECT_EQ(backend.voiceIds(), std::vector<VoiceId>{bare});
}

} // namespace
} // namespace vexa
