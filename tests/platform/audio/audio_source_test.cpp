/*
 * Runs audio sources and listeners inside a small engine with a fixed frame time, so that playback
 * positions can be worked out exactly. A test sets fields on a component, runs some frames, and
 * looks at the source or at the null backend's voices to see what came through. Starting and
 * stopping show at once, while changed fields and finished one-shots are looked at after a frame
 * has run. The tests at the end build their own engine to cover a missing audio service, shutdown,
 * and synthesised clips that play by length alone.
 */
#include "platform/audio/audio_source.h"

#include "audio_test_util.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/null_audio_backend.h"
#include "platform/core/engine.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

constexpr float kTol = 1e-4f;
constexpr double kFrame = 0.1; // s per frame: easy clock arithmetic

// A tiny engine with the audio service on the null backend and one speaker object.
struct AudioSourceTest : ::testing::Test {
    // Declared first because the members below take their references from it, and members are
    // initialised in order of declaration. The service must be added before its backend can be
    // fetched.
    Engine engine;
    AudioService& audio = engine.addModule(std::make_unique<AudioService>());
    NullAudioBackend& device = dynamic_cast<NullAudioBackend&>(audio.backend());
    AudioClip second = test::toneClip(1.0f, "second");
    AudioClip blip = test::toneClip(0.2f, "blip");
    GameObject& speaker = engine.createObject("speaker");
    AudioSource& source = speaker.addComponent<AudioSource>();

    void SetUp() override {
        engine.setFixedFrameTime(kFrame);
        // Off by default here, since a source that plays on awake would start as soon as a test
        // gives it a clip.
        source.playOnAwake = false;
    }
    void frames(int n) { engine.runFrames(n); }
    const NullAudioBackend::Voice* mainVoice() {
        // The lowest entry is the source's clip voice as long as play came before playOneShot.
        // With no voice yet the result is null, so callers check it.
        const auto ids = device.voiceIds();
        return ids.empty() ? nullptr : device.voice(ids.front());
    }
};

TEST_F(AudioSourceTest, PlayPauseUnPauseStop) {
    source.clip = &second;
    EXPECT_FALSE(source.isPlaying());
    source.play();
    EXPECT_TRUE(source.isPlaying());
    // Three frames of 0.1 s at pitch 1 move the clock to 0.3 s.
    frames(3);
    EXPECT_NEAR(source.time(), 0.3f, kTol);

    source.pause();
    EXPECT_FALSE(source.isPlaying());
    frames(4);
    EXPECT_NEAR(source.time(), 0.3f, kTol) << "pause holds the position";

    source.unPause();
    EXPECT_TRUE(source.isPlaying());
    frames(2);
    EXPECT_NEAR(source.time(), 0.5f, kTol);

    source.stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
    // UnPause continues only what pause held. Stop has cleared that state, so there is nothing to
    // continue.
    source.unPause(); // a stopped source stays stopped
    EXPECT_FALSE(source.isPlaying());

    source.play();
    frames(1);
    source.play(); // again while playing: from the start
    EXPECT_EQ(source.time(), 0.0f);
}

TEST_F(AudioSourceTest, PitchSetEachFrameDrivesTheClockAndClipsEndOrWrap) {
    source.clip = &second;
    source.play();
    // 0.2 s at pitch 1, then two frames at pitch 2 add 0.2 s each, which makes 0.6 s.
    frames(2);
    source.pitch = 2.0f; // as a car's engine revs
    frames(2);
    EXPECT_NEAR(source.time(), 0.6f, kTol);
    // Three more frames at pitch 2 would reach 1.2 s.
    frames(3); // past the 1 s clip: a clip that does not loop ends
    EXPECT_FALSE(source.isPlaying());

    source.pitch = 1.0f;
    source.loop = true;
    source.play();
    // Thirteen frames are 1.3 s, which wraps once round the 1 s clip and leaves 0.3 s.
    frames(13);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.3f, kTol);
}

TEST_F(AudioSourceTest, OneShotsPlayOverTheClipAndEndOnTheirOwn) {
    source.clip = &second;
    source.loop = true;
    source.volume = 0.5f;
    source.play();
    source.playOneShot(&blip, 0.5f);
    source.playOneShot(nullptr); // nothing to play
    // One voice for the clip and one for the blip; the null one-shot took none.
    ASSERT_EQ(device.voiceCount(), 2u);
    // The newest voice comes last in the list.
    const VoiceId shot = device.voiceIds().back();
    EXPECT_TRUE(device.isPlaying(shot));
    // A one-shot's scale multiplies the source's volume: 0.5 * 0.5 = 0.25. It does not inherit the
    // loop flag, or it would go on for ever and keep its voice.
    EXPECT_FLOAT_EQ(device.voice(shot)->volume, 0.25f);
    EXPECT_FALSE(device.voice(shot)->loop);
    EXPECT_NEAR(source.time(), 0.0f, kTol) << "a one-shot does not restart the clip";

    frames(3); // the blip is over and its voice freed; the loop plays on
    EXPECT_TRUE(source.isPlaying());
    // One further frame leaves room for the clean-up, as the blip may end in the same frame in
    // which finished voices are collected.
    frames(1);
    EXPECT_EQ(device.voiceCount(), 1u);

    // A one-shot alone counts as playing, and stop ends it.
    source.stop();
    source.playOneShot(&blip);
    EXPECT_TRUE(source.isPlaying());
    source.stop();
    EXPECT_FALSE(source.isPlaying());
    // Stop frees the one-shot's voice without waiting for a frame, while the source keeps its clip
    // voice for the next play.
    EXPECT_EQ(device.voiceCount(), 1u);

    // Pausing holds one-shots too.
    source.playOneShot(&blip);
    source.pause();
    // Five frames are 0.5 s, more than twice the blip's 0.2 s, so it would be over by now had the
    // pause not reached it.
    frames(5);
    source.unPause();
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, FieldsReachTheDeviceEveryFrame) {
    source.clip = &second;
    source.loop = true;
    source.play();
    speaker.transform().setPosition(Vector3(3, 0, 4));
    source.volume = 0.7f;
    source.spatialBlend = 1.5f;
    source.minDistance = 2;
    source.maxDistance = 40;
    // Plain fields have no setter to forward them; the frame carries the position and settings
    // over to the voice.
    frames(1);
    // The same pointer is read again after later frames, which works because the test neither adds
    // nor removes a voice in between.
    const auto* v = mainVoice();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->position, Vector3(3, 0, 4));
    EXPECT_FLOAT_EQ(v->volume, 0.7f);
    EXPECT_FLOAT_EQ(v->spatialBlend, 1.0f) << "blend clamps to 0..1";
    EXPECT_FLOAT_EQ(v->minDistance, 2.0f);
    EXPECT_FLOAT_EQ(v->maxDistance, 40.0f);
    EXPECT_TRUE(v->loop);

    source.mute = true; // silent, but the clip goes on
    source.spatialBlend = -1;
    source.volume = 3;
    frames(1);
    // Mute wins over the volume of 3 set beside it, and the position still moves on to 0.2 s.
    EXPECT_FLOAT_EQ(v->volume, 0.0f);
    EXPECT_FLOAT_EQ(v->spatialBlend, 0.0f);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.2f, kTol);
    source.mute = false;
    frames(1);
    // With mute off again the field's 3 comes through, limited to 1.
    EXPECT_FLOAT_EQ(v->volume, 1.0f) << "volume clamps to 0..1";
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledWithAClip) {
    GameObject& radio = engine.createObject("radio");
    AudioSource& music = radio.addComponent<AudioSource>(); // play on awake by default
    EXPECT_TRUE(music.playOnAwake);
    EXPECT_FALSE(music.isPlaying()) << "no clip yet";
    music.clip = &second; // set after it woke, as code-built objects do
    // True before a frame has run: a source waiting to play on awake starts as soon as it is asked
    // and has a clip.
    EXPECT_TRUE(music.isPlaying());
    frames(2);
    EXPECT_NEAR(music.time(), 0.2f, kTol);

    // Deactivating stops it; activating plays it again from the start.
    radio.setActive(false);
    // Deactivation takes effect at once, with no frame in between.
    EXPECT_FALSE(music.isPlaying());
    frames(1);
    radio.setActive(true);
    EXPECT_TRUE(music.isPlaying());
    // Activating again counts as a new awake, so the clock is back at 0 and does not go on from
    // 0.2 s.
    EXPECT_EQ(music.time(), 0.0f);

    // A disabled source does not play.
    music.setEnabled(false);
    music.play();
    music.playOneShot(&blip);
    // Both calls are ignored, not stored for later.
    EXPECT_FALSE(music.isPlaying());
}

TEST_F(AudioSourceTest, ListenerFollowsTheActiveListenerObject) {
    GameObject& camera = engine.createObject("camera");
    camera.transform().setPosition(Vector3(1, 2, 3));
    camera.addComponent<AudioListener>();
    frames(1);
    EXPECT_EQ(device.listenerPosition(), Vector3(1, 2, 3));
    camera.transform().setPosition(Vector3(-4, 0, 8));
    frames(1);
    EXPECT_EQ(audio.listenerPosition(), Vector3(-4, 0, 8));

    // A second camera takes over while enabled; the first leads again after.
    GameObject& other = engine.createObject("other camera");
    other.transform().setPosition(Vector3(9, 9, 9));
    AudioListener& second = other.addComponent<AudioListener>();
    // The listener enabled last leads, and its pose replaces the camera's at the next frame.
    frames(1);
    EXPECT_EQ(device.listenerPosition(), Vector3(9, 9, 9));
    EXPECT_EQ(audio.activeListener(), &second);
    // Deactivating gives the lead back to the earlier listener, which is still at its last
    // position.
    other.setActive(false);
    frames(1);
    EXPECT_EQ(device.listenerPosition(), Vector3(-4, 0, 8));

    engine.destroy(camera);
    // Destroying is followed by a frame before the service is asked, so the removal has taken
    // effect by then.
    frames(1);
    EXPECT_EQ(audio.activeListener(), nullptr);
    // Only without an active listener does a pose set by hand last; otherwise the next frame would
    // overwrite it with the object's own.
    audio.setListenerPose(Vector3(5, 5, 5), Quaternion::identity()); // no listener object: the set pose holds
    frames(1);
    EXPECT_EQ(device.listenerPosition(), Vector3(5, 5, 5));
}

TEST_F(AudioSourceTest, ListenerPauseHoldsSourcesAndGlobalVolumeApplies) {
    source.clip = &second;
    source.play();
    frames(2);
    audio.setPaused(true);
    frames(5);
    // Unlike pause on the source itself, the global pause leaves isPlaying true, so game code
    // waiting for a sound to end does not take the pause for its end.
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(source.time(), 0.2f, kTol);
    audio.setPaused(false);
    frames(1);
    EXPECT_NEAR(source.time(), 0.3f, kTol);

    audio.setListenerVolume(0.5f);
    // The source is at full volume and not attenuated, so the listener's 0.5 is all that remains
    // in the gain. It applies without a frame.
    EXPECT_NEAR(device.heardGain(device.voiceIds().front()), 0.5f, kTol);
}

TEST_F(AudioSourceTest, DestroyingTheObjectFreesItsVoices) {
    source.clip = &second;
    source.play();
    source.playOneShot(&blip);
    EXPECT_EQ(device.voiceCount(), 2u);
    // Both the clip voice and the one-shot's belong to the source and have to go with it, or they
    // would play on with no owner.
    engine.destroy(speaker);
    frames(1);
    EXPECT_EQ(device.voiceCount(), 0u);
}

// Each call has to be a no-op when no audio service was added, so that game code needs no check of
// its own. The clock stays at 0 even after setTime.
TEST(AudioSourceWithoutService, IsSilentButHarmless) {
    Engine engine;
    const AudioClip clip = test::toneClip(1.0f);
    AudioSource& source = engine.createObject("lonely").addComponent<AudioSource>();
    source.clip = &clip;
    source.play();
    source.playOneShot(&clip);
    source.pause();
    source.unPause();
    source.setTime(0.5f);
    engine.runFrames(2);
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
    source.stop();
}

TEST(AudioSourceEngineShutdown, EndsEverySoundAndClosesTheDevice) {
    const AudioClip clip = test::toneClip(10.0f);
    auto engine = std::make_unique<Engine>();
    AudioService& audio = engine->addModule(std::make_unique<AudioService>());
    AudioSource& source = engine->createObject("a").addComponent<AudioSource>();
    source.clip = &clip;
    source.play();
    engine->runFrames(1);
    EXPECT_TRUE(source.isPlaying());
    audio.shutdown(); // as the engine does when it closes
    // The backend is fetched again because shutdown put a new one in place. The new one knows no
    // voices, so the source's old voice id finds nothing and the source reports that it is not
    // playing.
    EXPECT_EQ(dynamic_cast<NullAudioBackend&>(audio.backend()).voiceCount(), 0u);
    EXPECT_FALSE(source.isPlaying());
    engine.reset(); // sources and service go in the engine's order without trouble
}

TEST(AudioSourceOnTheNullBackend, PlaysSynthesisedClipsByLengthWithoutSynthesisingThem) {
    Engine engine;
    engine.setFixedFrameTime(kFrame);
    AudioService& audio = engine.addModule(std::make_unique<AudioService>());
    GameObject& radio = engine.createObject("radio");
    // Inactive while it is set up, so that clipName and loop are in place before the source wakes
    // and starts.
    radio.setActive(false);
    auto& music = radio.addComponent<AudioSource>();
    music.clipName = "music_race";
    music.loop = true;
    radio.setActive(true);
    auto& beep = engine.createObject("beep").addComponent<AudioSource>();
    beep.playOnAwake = false;
    beep.playOneShot(audio.clip("countdown_beep")); // 0.28 s

    // After 0.2 s the 0.28 s beep is still running; two more frames bring it to 0.4 s and it is
    // over.
    engine.runFrames(2);
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(beep.isPlaying());
    engine.runFrames(2);
    EXPECT_FALSE(beep.isPlaying()) << "the one-shot ends at the clip's announced length";
    // The null backend needs only the announced length, so no synthesis time is spent when there
    // is no device to hear it.
    for (const char* name : {"music_race", "countdown_beep"}) EXPECT_FALSE(audio.clip(name)->samplesMade()) << name;
    EXPECT_EQ(audio.clipsWithSamples(), 0u);
    audio.clip("countdown_beep")->floatSamples(); // a read makes them
    EXPECT_EQ(audio.clipsWithSamples(), 1u);
    // The library holds just the two clips that were asked for by name, not the whole synthesised
    // set.
    EXPECT_EQ(audio.clipCount(), 2u);
}

} // namespace
} // namespace vexa
