// The input settings page (assets/scenes/input_settings.json with the page prefab) driven by a
// scripted keyboard and scripted pads: what a press on a row records, what it refuses and says,
// the device modes and leaving the page while a wait runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game_components.h"
#include "game_ui_actions.h"
#include "input/setup_inputs.h"
#include "platform/app/standard_modules.h"
#include "platform/assets/scene_file.h"
#include "platform/core/engine.h"
#include "platform/input/input_service.h"
#include "platform/input/script_input_device.h"
#include "platform/prefs/pref_module.h"
#include "platform/prefs/prefs_test_util.h"
#include "platform/render/xvfb_server.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "state/pref_keys.h"

namespace {

using namespace vexa;
using vexa_game::SetupInputs;

constexpr const char* kPage = "Canvas_MainMenu/Page_InputSettings";

// Loads the real settings scene from the shipped assets and drives it with a scripted device, so
// the tests cover the scene's wiring as well as the code. The helpers rely on the scene's naming:
// a button ends in its player's digit and sits in that player's column, with its label in a child
// called "txt". Tests compare what a row shows with what the preferences hold, since a refused
// input must change neither.
struct RemapPage {
    Engine e;
    StandardModules modules = addStandardModules(e, withAssets(std::string(VEXA_SOURCE_DIR) + "/assets"));
    ScriptedInputDevice& device = modules.input->emplaceDevice<ScriptedInputDevice>();
    SetupInputs* page = nullptr;
    EventSystem* events = nullptr;

    explicit RemapPage(int pads = 0) {
        // Component types are registered and the engine prepared before the scene file is read,
        // because the scene is built from those types.
        vexa_game::registerGameComponents();
        vexa_game::prepareGameEngine(e);
        // A fixed 1/60 s per frame lets tests express times as frame counts.
        e.setFixedFrameTime(1.0 / 60);
        e.log().setEcho(false);
        e.log().startCapture();
        // Pads are connected before the scene loads, so the page finds them when it opens.
        for (int p = 1; p <= pads; ++p) device.connectPad(p, "Pad " + std::to_string(p));
        readSceneFile(*modules.assets, e.activeScene(), "scenes/input_settings.json");
        // After this frame the page has opened: its first row is selected and an empty store has
        // received the defaults.
        frames(1);
        page = object("")->getComponent<SetupInputs>();
        events = e.find("EventSystem")->getComponent<EventSystem>();
    }
    PrefStore& prefs() { return modules.prefs->store(); }
    void frames(int n) { e.runFrames(n); }
    // The path is relative to the page, and an empty path means the page itself. An unknown path
    // gives nullptr. Tests also use it for hidden rows and for the page while it is inactive.
    GameObject* object(const std::string& path) {
        Transform* t = e.find("Canvas_MainMenu")->transform().find(path.empty() ? "Page_InputSettings"
                                                                                 : "Page_InputSettings/" + path);
        return t ? &t->gameObject() : nullptr;
    }
    // A missing object and an object without Text both give "(none)", which differs from an empty
    // label.
    std::string text(const std::string& path) {
        GameObject* o = object(path);
        Text* t = o ? o->getComponent<Text>() : nullptr;
        return t ? t->text : "(none)";
    }
    // The last character picks the column: "Btn_Left_J1" reads "Column_J1/Btn_Left_J1/txt".
    std::string row(const std::string& button) {
        return text(std::string(button.back() == '1' ? "Column_J1/" : "Column_J2/") + button + "/txt");
    }
    std::string info(int player) { return text("Column_J" + std::to_string(player) + "/Info_J" + std::to_string(player)); }
    // Selects the row directly, so a test does not depend on the navigation order between rows.
    void select(const std::string& button) {
        events->setSelectedGameObject(object(std::string(button.back() == '1' ? "Column_J1/" : "Column_J2/") + button));
    }
    std::string selected() const {
        GameObject* o = events->currentSelectedGameObject();
        return o ? o->name : "(none)";
    }
    // held is the number of frames the key stays down; one more frame runs after the release.
    void tap(KeyCode key, int held = 1) {
        device.press(key);
        frames(held);
        device.release(key);
        frames(1);
    }
    void padTap(int pad, int button, int held = 1) {
        device.setButton(pad, button, true);
        frames(held);
        device.setButton(pad, button, false);
        frames(1);
    }
    // Two frames pushed, then one frame back at the centre, so the axis is at rest for the next
    // step.
    void stick(int pad, int axis, float value) {
        device.setAxis(pad, axis, value);
        frames(2);
        device.setAxis(pad, axis, 0);
        frames(1);
    }
    // Reads the stored value, which can differ from the row's label, for instance while a wait
    // shows "press key".
    std::string pref(int player, std::string_view device, std::string_view action) {
        return prefs().getString(vexa_game::bindingKey(player, device, action));
    }
};

TEST(SetupInputs, ReturnOnARowThenAKeyStoresAndShowsIt) {
    RemapPage p;
    EXPECT_EQ(p.selected(), "Btn_Left_J1") << "the page opens on its first row";
    EXPECT_EQ(p.row("Btn_Left_J1"), "LeftArrow") << "defaults written on an empty store";
    EXPECT_EQ(p.text("Column_J1/Btn_Choose_Controller_J1/txt"), "Keyboard");
    // Return acts as submit on the selected row and starts the wait; it must not be taken as the
    // answer itself.
    p.tap(KeyCode::Return);
    EXPECT_TRUE(p.page->b_WaitForInputs);
    EXPECT_EQ(p.row("Btn_Left_J1"), "press key");
    // Navigation is off during the wait, so an arrow key can be recorded without moving the
    // selection.
    EXPECT_FALSE(p.events->sendNavigationEvents);
    // A is also a menu direction: held on after the answer, it must not move the selection.
    p.tap(KeyCode::A, 40);
    EXPECT_FALSE(p.page->b_WaitForInputs);
    EXPECT_EQ(p.pref(1, vexa_game::kDevice_Desktop, "Left"), "A");
    EXPECT_EQ(p.row("Btn_Left_J1"), "A");
    // The page keeps its own copy of the bindings, so store, label and copy must all agree.
    EXPECT_EQ(p.page->ListOfInputs[0].Desktop[0], "A");
    EXPECT_TRUE(p.events->sendNavigationEvents);
    EXPECT_EQ(p.selected(), "Btn_Left_J1");
    p.tap(KeyCode::DownArrow);
    EXPECT_EQ(p.selected(), "Btn_Right_J1") << "navigation works again";
}

TEST(SetupInputs, RefusedKeysSayWhyAndChangeNothing) {
    struct Case {
        const char* row;
        KeyCode key;
        int pad, padButton;  // a pad button instead of the key when pad > 0
        const char* message;
        const char* stored;
    };
    const Case cases[] = {
        {"Btn_Left_J2", KeyCode::H, 0, 0, "Key is already used", "S"},  // player 1's Respawn is H
        {"Btn_Left_J1", KeyCode::Escape, 0, 0, "Input canceled", "LeftArrow"},
        {"Btn_Right_J1", KeyCode::None, 1, 0, "Joystick button is not allowed", "RightArrow"},
    };
    for (const Case& c : cases) {
        RemapPage p(1);
        // The last character is the player's digit, so "Btn_Left_J2" gives 2.
        const int player = c.row[std::string(c.row).size() - 1] - '0';
        // Drops "Btn_" in front (4 characters) and "_J2" behind (3): for "Btn_Left_J2", 11 - 7 = 4
        // characters from position 4 give "Left".
        const std::string action = std::string(c.row).substr(4, std::string(c.row).size() - 7);
        p.select(c.row);
        p.tap(KeyCode::Return);
        // Makes sure the wait really started; otherwise an unchanged binding would prove nothing.
        ASSERT_EQ(p.row(c.row), "press key") << c.row;
        if (c.pad) p.padTap(c.pad, c.padButton);
        else p.tap(c.key);
        // In keyboard mode each of these three refusals also ends the wait.
        EXPECT_FALSE(p.page->b_WaitForInputs) << c.message;
        EXPECT_EQ(p.info(player), c.message);
        EXPECT_EQ(p.row(c.row), c.stored) << "the old binding shows again";
        EXPECT_EQ(p.pref(player, vexa_game::kDevice_Desktop, action), c.stored);
        EXPECT_EQ(p.selected(), c.row) << "Escape cancels the wait, not the page";
        // 125 frames at 1/60 s are about 2.08 s, just past the 2 s a message stays.
        p.frames(125);
        EXPECT_EQ(p.info(player), "") << "messages clear after 2 s";
    }
}

TEST(SetupInputs, GamepadModeShowsAllRowsAndRecordsPadInputs) {
    RemapPage p(2);
    EXPECT_FALSE(p.object("Column_J1/Btn_Pause_J1")->activeSelf()) << "keyboard mode hides Validate, Back, Pause";
    // A pad press on the device-mode button flips it once (it is not also a submit).
    p.events->setSelectedGameObject(p.object("Column_J1/Btn_Choose_Controller_J1"));
    // Button 0 also submits in the menu, so a press handled twice would flip the mode and flip it
    // back to "Keyboard".
    p.padTap(1, 0);
    EXPECT_EQ(p.page->s_ControllerType, "Gamepad");
    EXPECT_EQ(p.text("Column_J1/Btn_Choose_Controller_J1/txt"), "Gamepad");
    EXPECT_TRUE(p.object("Column_J1/Btn_Pause_J1")->activeSelf());
    // The labels switch to the pad bindings along with the mode.
    EXPECT_EQ(p.row("Btn_Pause_J1"), "Joystick1Button9");
    EXPECT_EQ(p.row("Btn_Left_J1"), "Joystick1Axis1");

    // The pad button that starts the wait is not its answer, however long it is held.
    p.select("Btn_Respawn_J1");
    // Held for 20 frames, a third of a second, and then released; neither may be recorded as the
    // answer.
    p.padTap(1, 0, 20);
    EXPECT_TRUE(p.page->b_WaitForInputs);
    // A new press after the release is the answer.
    p.padTap(1, 2);
    EXPECT_EQ(p.pref(1, vexa_game::kDevice_Pad, "Respawn"), "Joystick1Button2");
    EXPECT_EQ(p.row("Btn_Respawn_J1"), "Joystick1Button2");

    // A stick on Right binds the axis to Left and Right both.
    p.select("Btn_Right_J1");
    p.tap(KeyCode::Return);
    // The direction of the push is not stored: -1 on axis 4 is recorded as "Joystick1Axis4", which
    // serves both steering directions.
    p.stick(1, 4, -1);
    EXPECT_EQ(p.pref(1, vexa_game::kDevice_Pad, "Left"), "Joystick1Axis4");
    EXPECT_EQ(p.pref(1, vexa_game::kDevice_Pad, "Right"), "Joystick1Axis4");
    EXPECT_EQ(p.row("Btn_Left_J1"), "Joystick1Axis4");
}

TEST(SetupInputs, AFullStickOnThePauseRowIsRefused) {
    RemapPage p(1);
    // The argument is the player's index from 0, and a call toggles that player's device mode;
    // here player 1 goes to gamepad.
    p.page->ControllerType(0);
    p.select("Btn_Pause_J1");
    p.tap(KeyCode::Return);
    // Pause needs a button, so the axis is refused with a message and the stored button stays.
    p.stick(1, 1, -1);
    EXPECT_FALSE(p.page->b_WaitForInputs) << "the wait ends";
    EXPECT_EQ(p.info(1), "You need to use a Joystick button");
    EXPECT_EQ(p.pref(1, vexa_game::kDevice_Pad, "Pause"), "Joystick1Button9");
    EXPECT_EQ(p.row("Btn_Pause_J1"), "Joystick1Button9");
    // Navigation is on again once the wait ends, while the stick is still pushed for a frame; that
    // push must not count as a menu move.
    EXPECT_EQ(p.selected(), "Btn_Pause_J1") << "the stick still pushed does not navigate";
}

TEST(SetupInputs, AnotherPlayersPadIsRefused) {
    RemapPage p(2);
    p.page->ControllerType(0);
    p.select("Btn_Respawn_J1");
    p.tap(KeyCode::Return);
    // Pad 2 answers player 1's wait. The refusal names the pad to use and ends the wait.
    p.padTap(2, 3);
    EXPECT_EQ(p.info(1), "You need to use Joystick 1");
    EXPECT_EQ(p.pref(1, vexa_game::kDevice_Pad, "Respawn"), "Joystick1Button19");
    EXPECT_EQ(p.row("Btn_Respawn_J1"), "Joystick1Button19");
    EXPECT_FALSE(p.page->b_WaitForInputs);
}

TEST(SetupInputs, AThirdPadIsNobodysAndAMouseButtonOnlySaysSo) {
    RemapPage p(3);
    p.page->ControllerType(0);
    p.select("Btn_Acceleration_J1");
    p.tap(KeyCode::Return);
    // Axis 6 at full push would be a valid Acceleration input on pad 1; on pad 3 it is ignored
    // without a message.
    p.stick(3, 6, 1);
    EXPECT_TRUE(p.page->b_WaitForInputs) << "a third pad's axes are never recorded";
    p.tap(KeyCode::Mouse0);
    EXPECT_EQ(p.info(1), "Mouse button is not allowed");
    EXPECT_TRUE(p.page->b_WaitForInputs) << "a gamepad wait goes on after a mouse button";
    // Unlike its axes, the third pad's button is noticed: it is refused and ends the wait.
    p.padTap(3, 4);
    EXPECT_EQ(p.info(1), "You need to use Joystick 1");
    EXPECT_FALSE(p.page->b_WaitForInputs);
    EXPECT_EQ(p.pref(1, vexa_game::kDevice_Pad, "Acceleration"), "Joystick1Axis6");

    // In keyboard mode a mouse button ends the wait.
    p.select("Btn_Left_J2");
    // Player 2 is still in keyboard mode, because ControllerType(0) changed player 1 alone.
    p.tap(KeyCode::Return);
    p.tap(KeyCode::Mouse0);
    EXPECT_EQ(p.info(2), "Mouse button is not allowed");
    EXPECT_FALSE(p.page->b_WaitForInputs);
    EXPECT_EQ(p.row("Btn_Left_J2"), "S");
}

TEST(SetupInputs, PlayerTwosGamepadModeNeedsTwoPads) {
    RemapPage p(1);
    // With a single pad connected the switch is refused: the mode stays "Keyboard" and the gamepad
    // rows stay hidden.
    p.page->ControllerType(1);
    EXPECT_EQ(p.page->s_ControllerTypeP2, "Keyboard");
    EXPECT_FALSE(p.object("Column_J2/Btn_Validate_J2")->activeSelf());
    // Player 1 can switch with one pad, so two calls go to gamepad and back.
    p.page->ControllerType(0);
    p.page->ControllerType(0);
    EXPECT_EQ(p.page->s_ControllerType, "Keyboard") << "a second press goes back";
    EXPECT_FALSE(p.object("Column_J1/Btn_Validate_J1")->activeSelf());
}

TEST(SetupInputs, RestoringDefaultsRewritesEveryBindingAndRow) {
    RemapPage p;
    p.prefs().setString("PP_1_Desktop_Left", "Q");
    // Brings the changed value into the page first, so the restore has to replace it in the page
    // as well as in the store.
    p.page->LoadInputsValues();
    p.page->DefaultInputsParameters();
    EXPECT_EQ(p.pref(1, vexa_game::kDevice_Desktop, "Left"), "LeftArrow");
    EXPECT_EQ(p.row("Btn_Left_J1"), "LeftArrow");
    // Player 2's rows are refreshed too, not just the changed one.
    EXPECT_EQ(p.row("Btn_Respawn_J2"), "C");
}

TEST(SetupInputs, LeavingThePageEndsAWaitAsACancel) {
    RemapPage p;
    p.select("Btn_Break_J1");
    p.tap(KeyCode::Return);
    ASSERT_TRUE(p.page->b_WaitForInputs);
    // Deactivating the page must end the wait at once; the next two checks run before any further
    // frame.
    p.object("")->setActive(false);
    EXPECT_FALSE(p.page->b_WaitForInputs);
    EXPECT_TRUE(p.events->sendNavigationEvents);
    // The key comes after the cancel, so it must not be recorded for the row that was waiting.
    p.tap(KeyCode::Q);
    EXPECT_EQ(p.pref(1, vexa_game::kDevice_Desktop, "Break"), "DownArrow");
    p.object("")->setActive(true);
    // The row shows its binding again instead of the "press key" of the cancelled wait.
    EXPECT_EQ(p.row("Btn_Break_J1"), "DownArrow");
    EXPECT_EQ(p.selected(), "Btn_Left_J1") << "opening the page selects its first row";
}

TEST(SetupInputs, TheEventSystemGoingFirstDuringAWaitIsSafe) {
    RemapPage p;
    p.tap(KeyCode::Return);
    ASSERT_TRUE(p.page->b_WaitForInputs);
    // The wait normally turns navigation back on when it ends. Here the event system is gone
    // before the page is, so ending the wait must cope without it.
    p.e.destroy(*p.e.find("EventSystem"));
    p.frames(1);
    p.e.destroy(*p.e.find("Canvas_MainMenu"));
    // Reaching the check below means the page was torn down in mid-wait without trouble.
    p.frames(1);
    EXPECT_EQ(p.e.find("Canvas_MainMenu"), nullptr);
}

TEST(SetupInputs, StoredBindingsAreShownNotOverwritten) {
    RemapPage p;
    p.prefs().setString("PP_2_Desktop_Respawn", "K");
    // Defaults are for an empty store. This one already holds bindings, so opening the page must
    // read them and keep the "K".
    p.page->InitWhenButtonInputsIsPressed();
    EXPECT_EQ(p.row("Btn_Respawn_J2"), "K");
}

// The page in the menus, through the executable: the start page's controls button opens it, a
// key is recorded, and Escape leaves it for the start page.
TEST(SetupInputs, TheMenusControlsPageRecordsAKeyAndEscapeLeavesIt) {
    const char* exe = std::getenv("VEXA_EXE");
    if (!exe) GTEST_SKIP() << "VEXA_EXE is not set";
    // Holds the script, the preferences and the dump; the executable starts with a new store, so
    // the defaults apply before the key is recorded.
    const vexa::test::TempDir dir;
    const auto script = dir / "run.vxin";
    // The stream is a temporary that closes at the end of this statement, so the script is
    // complete on disk before the child starts. Its last event is at 4.9 s, and 300 frames of
    // 0.0166667 s make about 5 s, which leaves a few frames for Escape to take effect before the
    // dump.
    std::ofstream(script) << "until active Canvas_MainMenu/Page_Start 10\n"
                             "click Canvas_MainMenu/Page_Start/btn_Controls\n"
                             "until active Canvas_MainMenu/Page_InputSettings 5\n"
                             "at 4.0 down Return\nat 4.1 up Return\nat 4.3 down A\nat 4.4 up A\n"
                             "at 4.8 down Escape\nat 4.9 up Escape\n";
    const auto prefs = dir / "prefs.sqlite", dump = dir / "ui.json";
    const vexa_test::ChildResult r =
        vexa_test::runChild(exe, {"--headless", "--prefs", prefs.string(), "--fixed-frame-time", "0.0166667",
                                  "--frames", "300", "--script", script.string(), "--dump-ui", dump.string()},
                            {});
    ASSERT_EQ(r.status, 0) << r.output;
    const nlohmann::json ui = nlohmann::json::parse(std::ifstream(dump));
    // The start page is the sole page listed, so the Escape did leave the settings page.
    EXPECT_EQ(ui["canvases"][0]["pages"], nlohmann::json::array({"Canvas_MainMenu/Page_Start"}));
    // Opened after the child has exited, so this reads what was really saved rather than a value
    // held in memory.
    vexa::PrefStore store = vexa::PrefStore::open(prefs);
    EXPECT_EQ(store.getString("PP_1_Desktop_Left"), "A");
}

} // namespace
