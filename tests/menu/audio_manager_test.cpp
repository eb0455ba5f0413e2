// The global volume and its toggle: first start, the slider and the toggle, the gamepad's sound
// button, and the sliding switch that takes no press while it slides.
#include <gtest/gtest.h>

#include "menu/audio_manager.h"
#include "menu/switch.h"
#include "menu/toggle_sound_manager.h"
#include "platform/app/standard_modules.h"
#include "platform/audio/audio_service.h"
#include "platform/core/engine.h"
#include "platform/prefs/pref_module.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "state/pref_keys.h"

namespace vexa_game::test {
namespace {

// Checks that the places where the global volume lives agree: the stored preference, the audio
// listener, the slider and the toggle. Volume wires one manager to a slider and a toggle, and
// changes enter either through ChangeGlobalVolume or through the pad button's component, which
// shares that toggle and manager. A starting preference has to be written before the manager is
// constructed. The sliding switch is tested apart, on an engine of its own.
struct Volume {
    vexa::Engine e;
    vexa::StandardModules modules = vexa::addStandardModules(e);
    vexa::Slider* slider = nullptr;
    vexa::Toggle* toggle = nullptr;
    AudioManager* manager = nullptr;
    ToggleSoundManager* padButton = nullptr;

    // The default of -1 means that nothing is stored, as on a first start. Zero is a real stored
    // volume, so the check below is >= 0 and not > 0.
    explicit Volume(float stored = -1) {
        e.setFixedFrameTime(1.0 / 60);
        if (stored >= 0) prefs().setFloat(std::string(kGlobalVolume), stored);
        slider = &widget<vexa::Slider>("Slider");
        toggle = &widget<vexa::Toggle>("Mute");
        // The slider and toggle are assigned before construction finishes, so the manager has both
        // when it comes alive.
        GameObject& o = e.createObjectUnderConstruction("AudioManager", e.activeScene());
        manager = &o.addComponent<AudioManager>();
        manager->tmpSliderVolume = slider;
        manager->tmpToggleEnebleAudio = toggle;
        e.finishConstruction(o);
        padButton = &toggle->gameObject().addComponent<ToggleSoundManager>();
        padButton->audioListener = manager;
        padButton->toggle = toggle;
        e.runFrames(1);
    }
    template <class W> W& widget(const std::string& name) {
        GameObject& o = e.createObject(name);
        o.addComponent<vexa::RectTransform>();
        o.addComponent<vexa::Image>();
        return o.addComponent<W>();
    }
    PrefStore& prefs() { return modules.prefs->store(); }
    // The fallback of -1 keeps a missing key apart from a stored 0.
    float stored() { return prefs().getFloat(std::string(kGlobalVolume), -1); }
    float listener() { return modules.audio->listenerVolume(); }
};

TEST(AudioManager, FirstStartStoresFullVolumeAndSwitchesTheToggleOn) {
    Volume v;
    EXPECT_EQ(v.stored(), 1);
    EXPECT_EQ(v.listener(), 1);
    EXPECT_TRUE(v.toggle->isOn);
    EXPECT_EQ(v.slider->value, 1);
    Volume silent(0);
    EXPECT_FALSE(silent.toggle->isOn) << "a stored 0 leaves the toggle as designed";
    EXPECT_EQ(silent.listener(), 0);
}

TEST(AudioManager, TheSliderDrivesTheToggle) {
    Volume v(0.7f);
    v.manager->ChangeGlobalVolume(0);
    EXPECT_FALSE(v.toggle->isOn);
    // Raising the slider from 0 switches the toggle on, but must not bring in the half volume of
    // an unmute: 0.3 has to survive in the store and the listener.
    v.manager->ChangeGlobalVolume(0.3f);
    EXPECT_TRUE(v.toggle->isOn);
    EXPECT_FLOAT_EQ(v.stored(), 0.3f);
    EXPECT_FLOAT_EQ(v.listener(), 0.3f);
}

TEST(AudioManager, MuteThenUnmuteGivesHalfVolumeWhateverItWas) {
    Volume v(0.9f);
    v.padButton->GamePadMuteUnMuteSound();
    EXPECT_FALSE(v.toggle->isOn);
    EXPECT_EQ(v.stored(), 0);
    EXPECT_EQ(v.listener(), 0);
    EXPECT_EQ(v.slider->value, 0);
    // The same call goes both ways, following the toggle. The volume goes from 0.9 to 0 and then
    // to 0.5; the earlier 0.9 is not restored.
    v.padButton->GamePadMuteUnMuteSound();
    EXPECT_TRUE(v.toggle->isOn);
    EXPECT_EQ(v.stored(), 0.5f);
    EXPECT_EQ(v.listener(), 0.5f);
    EXPECT_EQ(v.slider->value, 0.5f);
}

TEST(Switch, SlidesToItsEndAndTakesNoPressWhileSliding) {
    vexa::Engine e;
    vexa::addStandardModules(e);
    e.setFixedFrameTime(1.0 / 60);
    GameObject& o = e.createObject("Switch");
    o.addComponent<vexa::RectTransform>();
    o.addComponent<vexa::Image>();
    auto& button = o.addComponent<vexa::Button>();
    GameObject& track = e.createObject("Track");
    track.transform().setParent(&o.transform(), false);
    track.addComponent<vexa::RectTransform>();
    auto& slider = track.addComponent<vexa::Slider>();
    GameObject& knob = e.createObject("Knob");
    auto& handle = knob.addComponent<vexa::Image>();
    auto& sw = o.addComponent<Switch>();
    // Only the handle and its sprite names are assigned. The button on the same object and the
    // slider on the child Track are left for the Switch to find.
    sw.switchHandle = &handle;
    sw.switchOn = "knob_on";
    sw.switchOff = "knob_off";
    e.runFrames(1);
    button.press();
    EXPECT_TRUE(sw.isOn);
    EXPECT_FALSE(button.interactable);
    // No frame has run since the first press, so the slide is still under way; a press that
    // counted would turn isOn back to false.
    button.press();
    EXPECT_TRUE(sw.isOn) << "a press while sliding does nothing";
    // At 1/60 s a frame, 30 frames give the slide half a second to reach its end and free the
    // button.
    e.runFrames(30);
    EXPECT_EQ(slider.value, 1);
    EXPECT_EQ(handle.sprite, "knob_on");
    EXPECT_TRUE(button.interactable);
    button.press();
    e.runFrames(30);
    EXPECT_FALSE(sw.isOn);
    EXPECT_EQ(slider.value, 0);
    EXPECT_EQ(handle.sprite, "knob_off");
}

} // namespace
} // namespace vexa_game::test
