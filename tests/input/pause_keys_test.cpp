// The race's pause keys reach the race-wide pause, once per press.
#include <gtest/gtest.h>

#include "input/pause_keys.h"
#include "platform/input/input_service.h"
#include "platform/input/script_input_device.h"
#include "race/countdown.h"
#include "race/pause_manager.h"
#include "race/race_fixture.h"
#include "state/pref_keys.h"

using namespace vexa_game;

namespace {

// The smallest scene in which a key can pause the race: a Countdown holding the b_Pause flag the
// tests read, a PauseManager and the PauseKeys under test. The engine is declared first because
// the members after it are initialised from modules added to it. The first frame runs before any
// key is pressed.
struct PauseScene {
    Engine e;
    PrefStore& prefs = e.addModule(std::make_unique<PrefModule>(PrefStore())).store();
    vexa::InputService& input = e.addModule(std::make_unique<vexa::InputService>());
    vexa::ScriptedInputDevice& keys = input.emplaceDevice<vexa::ScriptedInputDevice>();
    Countdown* countdown = nullptr;
    PauseKeys* pauseKeys = nullptr;

    PauseScene() {
        // Presses are counted in engine frames, which is how a held key can be told from a new
        // press.
        input.setClock([this] { return vexa::FrameStamp{e.time().frameCount, e.time().unscaledTime}; });
        e.setFixedFrameTime(0.02);
        countdown = &e.createObject("Game_Manager").addComponent<Countdown>();
        e.createObject("PauseManager").addComponent<PauseManager>();
        pauseKeys = &e.createObject("Keys").addComponent<PauseKeys>();
        e.runFrames(1);
    }
    // Presses and releases a key over two frames.
    void tap(vexa::KeyCode key) {
        keys.press(key);
        e.runFrames(1);
        keys.release(key);
        e.runFrames(1);
    }
};

// The two pad buttons count because they are stored as bindings; the last two rows show that other
// keys leave the flag alone.
TEST(PauseKeys, EachPressTogglesTheRacePause) {
    struct Case {
        const char* name;
        vexa::KeyCode key;
        bool pauses;
    };
    const Case cases[] = {
        {"Escape", vexa::KeyCode::Escape, true},
        {"P", vexa::KeyCode::P, true},
        {"player 1's stored pad Pause", vexa::KeyCode::Joystick1Button9, true},
        {"player 2's stored pad Pause", vexa::KeyCode::Joystick2Button7, true},
        {"a driving key", vexa::KeyCode::UpArrow, false},
        {"pad 1's other button", vexa::KeyCode::Joystick1Button16, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PauseScene s;
        // Stored after the fixture's first frame, so the keys must be read later than at start-up.
        s.prefs.setString(bindingKey(1, kDevice_Pad, "Pause"), "Joystick1Button9");
        s.prefs.setString(bindingKey(2, kDevice_Pad, "Pause"), "Joystick2Button7");
        s.keys.press(c.key);
        s.e.runFrames(3); // held: only the frame it went down counts
        EXPECT_EQ(s.countdown->b_Pause, c.pauses);
        s.keys.release(c.key);
        s.e.runFrames(1);
        // For a pausing key this is the second press and resumes. For the others the flag was
        // never set, so the same expectation holds.
        s.tap(c.key);
        EXPECT_FALSE(s.countdown->b_Pause) << "a second press resumes";
    }
}

TEST(PauseKeys, EscapeCanBeLeftOutAndAMissingPauseManagerIsSkipped) {
    PauseScene s;
    // Switches off Escape alone; P below still pauses.
    s.pauseKeys->b_Escape = false;
    s.tap(vexa::KeyCode::Escape);
    EXPECT_FALSE(s.countdown->b_Pause);
    s.tap(vexa::KeyCode::P);
    EXPECT_TRUE(s.countdown->b_Pause);

    s.e.destroy(*s.e.find("PauseManager"));
    // Lets the destruction take effect before the next press.
    s.e.runFrames(1);
    s.tap(vexa::KeyCode::P);
    // With no manager to toggle it, the flag keeps the value from the earlier press.
    EXPECT_TRUE(s.countdown->b_Pause);
}

// Whichever control paused the race, the display follows the race manager's flag.
TEST(PauseKeys, ThePauseDisplayShowsWhileTheRaceIsPaused) {
    race_test::RaceScene s;
    s.settings(kGameMode_Arcade, 1);
    s.inventorySlots({{"Car0"}});
    s.startPositions(4);
    auto& pause = s.e.createObject("PauseManager").addComponent<PauseManager>();
    GameObject& display = s.e.createObject("Paused");
    auto& keys = s.e.createObject("Keys").addComponent<PauseKeys>();
    // Assigned before the scene is built and the first frame runs, which is expected to leave the
    // display hidden.
    keys.obj_PauseDisplay = &display;
    s.build();
    s.frames(1);
    EXPECT_FALSE(display.activeSelf());

    s.device.press(vexa::KeyCode::Escape);
    s.frames(1);
    s.device.release(vexa::KeyCode::Escape);
    s.frames(1);
    EXPECT_TRUE(s.manager->b_Pause);
    EXPECT_TRUE(display.activeSelf());

    pause.PauseGame(); // resumed from elsewhere, such as the pause menu
    // The display catches up on the next frame, whoever changed the flag.
    s.frames(1);
    EXPECT_FALSE(s.manager->b_Pause);
    EXPECT_FALSE(display.activeSelf());
}

} // namespace
