/*
 * Drives the input service from text scripts and checks the frame on which each command takes
 * effect. ScriptedRun parses a script, hands it to a device inside the service and sets a clock; a
 * step advances that clock and calls beginFrame, after which the tests read keys, axes, touches
 * and pad names back from the service. Two tests load or drive the device directly instead.
 * Commands that depend on the running game, click and until, get their answers from a host, here
 * FakeHost, which also receives failure messages.
 */
#include "platform/input/input_service.h"
#include "platform/input/script_input_device.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

// A service driven by a script, with a frame clock of 1/60 s per frame from 0.
struct ScriptedRun {
    InputService input;
    // Bound to the device that input creates, so input has to be declared first: members are built
    // in this order.
    ScriptedInputDevice& device;
    // Starts before frame 0, because step counts up before it runs the frame.
    int64_t frame = -1;

    explicit ScriptedRun(std::string_view script)
        : device(input.emplaceDevice<ScriptedInputDevice>(parseInputScript(script, "run.vxin"))) {
        // The clock captures this object's address, so a ScriptedRun must stay where it was built.
        // Frame 30 reads as 30 / 60 = 0.5 s.
        input.setClock([this] { return FrameStamp{frame, static_cast<double>(frame) / 60.0}; });
    }
    void step() {
        ++frame;
        input.beginFrame();
    }
    // Runs each frame on the way instead of jumping, and does nothing when the run is already at f
    // or past it.
    void stepTo(int64_t f) {
        while (frame < f) step();
    }
};

TEST(ScriptedInputDevice, FrameMarkersFireOnTheirFrame) {
    ScriptedRun run("down Return\nframe 3\nup Return\ndown H\nframe 5\nup H\n");
    run.step();
    EXPECT_TRUE(run.input.getKeyDown(KeyCode::Return));
    run.stepTo(2);
    EXPECT_TRUE(run.input.getKey(KeyCode::Return));
    // Frame 3: both commands after the marker fire together, so one key goes up as the other goes
    // down.
    run.step();
    EXPECT_TRUE(run.input.getKeyUp(KeyCode::Return));
    EXPECT_TRUE(run.input.getKeyDown(KeyCode::H));
    run.step();
    EXPECT_TRUE(run.input.getKey(KeyCode::H));
    // Frame 4: the script is not finished while up H still waits for frame 5.
    EXPECT_FALSE(run.device.finished());
    run.step();
    EXPECT_TRUE(run.input.getKeyUp(KeyCode::H));
    EXPECT_TRUE(run.device.finished());
}

TEST(ScriptedInputDevice, TimeMarkersFireOnTheFirstFrameAtOrPastTheirTime) {
    // A marker may stand on its own line or, as with @0.51, before its command. 0.51 s falls
    // between frame 30 (0.5 s) and frame 31 (0.5167 s), so the release comes on frame 31.
    ScriptedRun run("at 0.5\ndown P\n@0.51 up P\n");
    run.stepTo(29);
    EXPECT_FALSE(run.input.getKey(KeyCode::P));
    run.step(); // frame 30 = 0.5 s
    EXPECT_TRUE(run.input.getKeyDown(KeyCode::P));
    run.step(); // 0.5167 s
    EXPECT_TRUE(run.input.getKeyUp(KeyCode::P));
}

TEST(ScriptedInputDevice, CommandsWaitForThoseBeforeThem) {
    // The frame 2 marker is reached only at 1 s, when frame 2 is long past, so it holds nothing
    // back and both keys go down on frame 60.
    ScriptedRun run("at 1\ndown A\nframe 2\ndown B\n");
    run.stepTo(10);
    EXPECT_FALSE(run.input.getKey(KeyCode::B)) << "frame 2 comes after the 1 s wait";
    run.stepTo(60);
    EXPECT_TRUE(run.input.getKeyDown(KeyCode::A));
    EXPECT_TRUE(run.input.getKeyDown(KeyCode::B));
}

TEST(ScriptedInputDevice, WaitHoldsLaterCommandsForItsSecondsFromWhenItIsReached) {
    // At 60 frames a second: Escape down on frame 0 and up on 1, then down again 0.05 s (3 frames) later.
    ScriptedRun run("down Escape\nframe 1\nup Escape\nwait 0.05\ndown Escape\n");
    run.step();
    EXPECT_TRUE(run.input.getKeyDown(KeyCode::Escape));
    run.step();
    EXPECT_TRUE(run.input.getKeyUp(KeyCode::Escape));
    // The wait is reached on frame 1, so it ends at 1/60 + 0.05 s, which is frame 4. Counted from
    // the start of the script it would already be over on frame 3.
    run.stepTo(3);
    EXPECT_FALSE(run.input.getKey(KeyCode::Escape));
    run.step();
    EXPECT_TRUE(run.input.getKeyDown(KeyCode::Escape));
}

TEST(ScriptedInputDevice, PadsAxesButtonsAndPointerFromAScript) {
    // Commands without a marker run on the frame of the last marker before them. The second pad is
    // given no guid, which the script allows.
    ScriptedRun run(R"(
      frame 0 pad connect 1 "Script Pad" abc
      axis Joystick1Axis6 1
      button Joystick1Button16 down
      pointer down 50 60
      frame 1 pad connect 2 "Second"
      pointer up
      frame 2 pad disconnect 1
      axis Joystick2Axis1 -0.5
    )");
    run.step();
    EXPECT_EQ(run.input.getJoystickNames(), (std::vector<std::string>{"Script Pad"}));
    EXPECT_EQ(run.input.getAxisRaw("Joystick1Axis6"), 1.0f);
    EXPECT_TRUE(run.input.getKeyDown(KeyCode::Joystick1Button16));
    ASSERT_EQ(run.input.touches().size(), 1u);
    EXPECT_EQ(run.input.touches()[0].position, Vector2(50, 60));
    EXPECT_EQ(run.input.touches()[0].phase, TouchPhase::Began);
    run.step();
    EXPECT_EQ(run.input.getJoystickNames(), (std::vector<std::string>{"Script Pad", "Second"}));
    ASSERT_EQ(run.input.touches().size(), 1u);
    EXPECT_EQ(run.input.touches()[0].phase, TouchPhase::Ended);
    // Unplugging pad 1 releases its button and axis without commands for them, and its name turns
    // empty so that the second pad keeps number 2. The touch that ended on frame 1 is no longer
    // listed.
    run.step();
    EXPECT_EQ(run.input.getJoystickNames(), (std::vector<std::string>{"", "Second"}));
    EXPECT_EQ(run.input.getAxisRaw("Joystick1Axis6"), 0.0f);
    EXPECT_TRUE(run.input.getKeyUp(KeyCode::Joystick1Button16));
    EXPECT_EQ(run.input.getAxisRaw("Joystick2Axis1"), -0.5f);
    EXPECT_TRUE(run.input.touches().empty());
}

TEST(ScriptedInputDevice, InputOnAPadThatIsNotConnectedConnectsIt) {
    InputService input;
    auto& device = input.emplaceDevice<ScriptedInputDevice>();
    device.setAxis(2, 6, 3.0f); // clamped
    input.beginFrame();
    EXPECT_EQ(input.getJoystickNames(), (std::vector<std::string>{"", "Scripted pad"}));
    EXPECT_EQ(input.getAxisRaw("Joystick2Axis6"), 1.0f);
    EXPECT_EQ(device.connectPad("Next"), 1) << "a new pad fills the gap no pad used";
    EXPECT_EQ(scriptedPadGuid("Next").size(), 32u);
    EXPECT_EQ(scriptedPadGuid("Next"), scriptedPadGuid("Next"));
    EXPECT_NE(scriptedPadGuid("Next"), scriptedPadGuid("Other"));
}

TEST(ScriptedInputDevice, LoadingAgainRestartsAndABadFileLeavesTheOldScript) {
    InputService input;
    auto& device = input.emplaceDevice<ScriptedInputDevice>(parseInputScript("down Z"));
    input.beginFrame();
    EXPECT_TRUE(device.finished());
    EXPECT_THROW(device.loadFile("/nonexistent/input.vxin"), DataFileError);
    // A load that throws must not touch the script in place, so the device still counts as
    // finished.
    EXPECT_TRUE(device.finished());
    device.load(parseInputScript("up Z"));
    EXPECT_FALSE(device.finished());
    input.beginFrame();
    EXPECT_TRUE(input.getKeyUp(KeyCode::Z));
}

// Answers for `click` and `until` from plain fields.
struct FakeHost : ScriptHost {
    bool ready = false;
    // Points to a vector of the test, so the messages can be read after the device has taken the
    // host.
    std::vector<std::string>* failures;
    explicit FakeHost(std::vector<std::string>* f) : failures(f) {}
    std::optional<Vector2> screenPoint(const std::string& path) override {
        if (path == "Canvas/Play") return Vector2{100, 50};
        if (path == "Canvas/Back") return Vector2{300, 70};
        return std::nullopt;
    }
    bool sceneActive(const std::string& name) override { return ready && name == "Menu"; }
    // Ignores the path: while ready is false, an until active command can only run into its time
    // limit.
    bool objectActive(const std::string&) override { return ready; }
    void fail(const std::string& message) override { failures->push_back(message); }
};

TEST(ScriptedInputDevice, ClickPressesTheMouseOverTheWidgetAndUntilWaits) {
    ScriptedRun run("until scene Menu\nclick Canvas/Play\ndown Return\n");
    std::vector<std::string> failures;
    auto host = std::make_unique<FakeHost>(&failures);
    // Kept before the host moves into the device, so the test can still flip ready afterwards.
    FakeHost& h = *host;
    run.device.setHost(std::move(host));
    run.stepTo(5);
    EXPECT_FALSE(run.input.getKey(KeyCode::Mouse0)); // still waiting for the scene
    h.ready = true;
    // Frame 6: the until passes and the click starts by moving the mouse. The press follows on
    // frame 7 and the release on frame 8, so a click spans three frames.
    run.step();
    EXPECT_EQ(run.input.mousePosition(), Vector2(100, 50)) << "the mouse arrives first";
    EXPECT_FALSE(run.input.getKey(KeyCode::Mouse0));
    EXPECT_TRUE(run.input.getKeyDown(KeyCode::Return));
    run.step();
    EXPECT_TRUE(run.input.getKeyDown(KeyCode::Mouse0));
    run.step();
    EXPECT_TRUE(run.input.getKeyUp(KeyCode::Mouse0));
    EXPECT_TRUE(failures.empty());
}

TEST(ScriptedInputDevice, TwoClicksInARowAreTwoClicksEachAtItsPlace) {
    // Play gets the move on frame 0, the press on 1 and the release on 2. Only then does the
    // second click move the mouse, on frame 3, and press on 4; overlapping them would drag the
    // first press over to Back.
    ScriptedRun run("click Canvas/Play\nclick Canvas/Back\ndown Return\n");
    std::vector<std::string> failures;
    run.device.setHost(std::make_unique<FakeHost>(&failures));
    run.step();
    EXPECT_EQ(run.input.mousePosition(), Vector2(100, 50));
    run.step();
    EXPECT_TRUE(run.input.getKeyDown(KeyCode::Mouse0));
    run.step();
    EXPECT_TRUE(run.input.getKeyUp(KeyCode::Mouse0));
    EXPECT_EQ(run.input.mousePosition(), Vector2(100, 50)) << "the first click ends where it began";
    run.step();
    EXPECT_EQ(run.input.mousePosition(), Vector2(300, 70));
    EXPECT_TRUE(run.input.getKeyDown(KeyCode::Return)) << "keys wait only for the commands before them";
    run.step();
    EXPECT_TRUE(run.input.getKeyDown(KeyCode::Mouse0));
    EXPECT_EQ(run.input.mousePosition(), Vector2(300, 70));
    EXPECT_TRUE(failures.empty());
}

TEST(ScriptedInputDevice, AWaitPastItsLimitOrAMissingWidgetFailsOnce) {
    for (const char* script : {"until active Canvas/Popup 0.5\ndown Return\n", "click Canvas/Nowhere\ndown Return\n"}) {
        ScriptedRun run(script);
        std::vector<std::string> failures;
        run.device.setHost(std::make_unique<FakeHost>(&failures));
        // Runs to 1 s, twice the 0.5 s limit, so a failure reported again on later frames would
        // show in the count.
        run.stepTo(60);
        ASSERT_EQ(failures.size(), 1u) << script;
        // rfind with position 0 tests for a prefix: the script's name, then the line of the
        // command that failed.
        EXPECT_EQ(failures[0].rfind("run.vxin:1: ", 0), 0u) << failures[0];
        EXPECT_FALSE(run.input.getKey(KeyCode::Return)); // nothing after the failed step runs
        EXPECT_EQ(run.device.failure(), failures[0]);
    }
}

} // namespace
} // namespace vexa
