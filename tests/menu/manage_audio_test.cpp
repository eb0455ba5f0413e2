// The menus' sound player: fades end exactly where they should, a fade replaces the other one, and
// numbered sounds play only where the list has them.
#include <gtest/gtest.h>

#include "menu/manage_audio.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"

namespace vexa_game::test {
namespace {

// Puts a source and the sound player on one object and moves time in frames of 1/60 s. The
// designed volume is written before the first frame runs, since by the end of that frame the
// player must hold it as AudioRefVolume, the level a fade-in returns to. The tests then call the
// player and mostly read the outcome from the source, which both sides share.
struct Player {
    vexa::Engine e;
    vexa::AudioService& audio = e.addModule(std::make_unique<vexa::AudioService>());
    vexa::AudioSource* source = nullptr;
    ManageAudio* player = nullptr;

    explicit Player(float designedVolume) {
        GameObject& o = e.createObject("Music");
        source = &o.addComponent<vexa::AudioSource>();
        // With this off, a source that plays can only have been started through the player.
        source->playOnAwake = false;
        source->loop = true;
        source->clip = audio.clip("music_menu");
        source->volume = designedVolume;
        player = &o.addComponent<ManageAudio>();
        e.setFixedFrameTime(1.0 / 60);
        e.runFrames(1);
    }
};

TEST(ManageAudio, FadeInStartsTheMusicAndEndsExactlyAtTheDesignedVolume) {
    Player p(0.8f);
    EXPECT_FLOAT_EQ(p.player->AudioRefVolume, 0.8f);
    // Zeroed after the first frame, when the target of 0.8 is already held, so the fade has the
    // full way to go.
    p.source->volume = 0;
    p.player->audioFadeIn();
    EXPECT_TRUE(p.source->isPlaying());
    p.e.runFrames(5);
    EXPECT_GT(p.source->volume, 0);
    // Five frames are about 0.083 s. The bound sits below 0.8, so a fade that jumps straight to
    // its target fails here.
    EXPECT_LT(p.source->volume, 0.75f);
    p.e.runFrames(600);
    // EXPECT_EQ rather than EXPECT_FLOAT_EQ: a fade that stops a rounding step short of 0.8 must
    // fail.
    EXPECT_EQ(p.source->volume, 0.8f);
    EXPECT_FALSE(p.player->isRoutineRunning("I_audioFadeIn"));
}

TEST(ManageAudio, FadeOutDuringAFadeInEndsSilentAndStopped) {
    Player p(1.f);
    p.source->volume = 0.2f;
    p.player->audioFadeIn();
    p.e.runFrames(3);
    p.player->audioFadeOut();
    EXPECT_FALSE(p.player->isRoutineRunning("I_audioFadeIn"));
    const float before = p.source->volume;
    p.e.runFrames(3);
    EXPECT_LT(p.source->volume, before) << "only the fade-out moves the volume now";
    p.e.runFrames(3000);
    EXPECT_EQ(p.source->volume, 0);
    EXPECT_FALSE(p.source->isPlaying());
}

TEST(ManageAudio, NumberedSoundsPlayOnlyWhereTheListHasThem) {
    Player p(1.f);
    p.player->list_Sounds = {"click", ""};
    // -1 and 2 lie just outside the two entries, while 1 is inside and must still start nothing.
    for (int i : {-1, 1, 2}) p.player->PlayASound(i);
    EXPECT_FALSE(p.source->isPlaying());
    p.player->PlayASound(0);
    EXPECT_TRUE(p.source->isPlaying());

    GameObject& o = p.e.createObject("Stamp");
    auto& other = o.addComponent<vexa::AudioSource>();
    other.playOnAwake = false;
    other.clip = p.audio.clip("stamp");
    // Slot 0 holds null and 5 is past the end; both calls must return without starting anything.
    p.player->list_AudioSource = {nullptr, &other};
    p.player->PlayASoundFromAudioSource(0);
    p.player->PlayASoundFromAudioSource(5);
    EXPECT_FALSE(other.isPlaying());
    p.player->PlayASoundFromAudioSource(1);
    EXPECT_TRUE(other.isPlaying());
}

} // namespace
} // namespace vexa_game::test
