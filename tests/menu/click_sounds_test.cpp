// Every button of the menu clicks through one sound player, at the stored click volume under the
// stored global volume, hidden pages' buttons included.
#include <gtest/gtest.h>

#include "menu/audio_manager.h"
#include "menu/click_sounds.h"
#include "menu/manage_audio.h"
#include "menu/menu_rig.h"
#include "platform/app/prefs_volume.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/audio_source.h"

namespace vexa_game::test {
namespace {

// Follows a click from a menu button through ClickSounds and the shared player to one audio
// source, and compares the volumes with the stored preferences. Both volumes are stored before the
// components exist, and the first frame lets them start before a button is pressed. One button is
// visible and the other sits on a page hidden from the outset.
TEST(ClickSounds, EveryButtonClicksAtTheStoredVolumes) {
    struct Case {
        float click, global;
    };
    // The pair of zeros shows that a silent click still starts the source; only its volume is 0.
    for (const Case c : {Case{0.25f, 1.f}, Case{0.4f, 0.5f}, Case{0.f, 0.f}}) {
        MenuRig r;
        auto& audio = r.e.addModule(std::make_unique<vexa::AudioService>());
        r.prefs().setFloat("Clik_volume", c.click);
        r.prefs().setFloat("GlobalVolume", c.global);
        r.object("AudioManager").addComponent<AudioManager>();
        GameObject& sounds = r.object("MenuSounds");
        auto& source = sounds.addComponent<vexa::AudioSource>();
        source.playOnAwake = false;
        auto& volume = sounds.addComponent<vexa::PrefsVolume>();
        volume.key = "Clik_volume";
        volume.defaultValue = 0.4f;
        auto& player = sounds.addComponent<ManageAudio>();
        player.list_Sounds = {"click"};
        GameObject& canvas = r.object("Canvas_MainMenu");
        auto& clicks = canvas.addComponent<ClickSounds>();
        clicks.sounds = &player;
        GameObject& hidden = r.object("HiddenPage", &canvas);
        vexa::Button& shown = r.button("btn_Shown", &canvas);
        vexa::Button& later = r.button("btn_Later", &hidden);
        // Hidden before the first frame, so the hookup has to reach buttons on inactive objects.
        hidden.setActive(false);
        r.e.runFrames(1);
        EXPECT_FALSE(source.isPlaying());
        shown.press();
        EXPECT_TRUE(source.isPlaying()) << c.click;
        r.e.runFrames(1);
        EXPECT_FLOAT_EQ(source.volume, c.click);
        EXPECT_FLOAT_EQ(audio.listenerVolume(), c.global);
        // Stops the first click, so that isPlaying below can only be true because of the second
        // button.
        source.stop();
        hidden.setActive(true);
        later.press();
        EXPECT_TRUE(source.isPlaying()) << "a page shown later clicks too";
    }
}

} // namespace
} // namespace vexa_game::test
