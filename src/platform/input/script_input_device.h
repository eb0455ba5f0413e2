#pragma once

#include "platform/input/input_device.h"
#include "platform/input/input_latch.h"
#include "platform/input/input_script.h"
#include "platform/input/pad_slots.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace vexa {

// What `click` and `until` ask of the running game (the UI layer answers).
class ScriptHost {
public:
    virtual ~ScriptHost() = default;
    virtual std::optional<Vector2> screenPoint(const std::string& path) = 0; // a widget's centre, if shown
    virtual bool sceneActive(const std::string& name) = 0;
    virtual bool objectActive(const std::string& path) = 0;
    virtual void fail(const std::string& message) = 0; // stops the run
};

// Input from a script (see input_script.h) or from direct calls, for tests,
// demos and headless races. It reports through the same raw state as a real
// keyboard or pad, so everything downstream runs the player's paths.
//
// Script steps run in beginFrame once the service's frame or time reaches
// them. Axes and buttons of a pad that is not connected connect it first (as
// "Scripted pad"). A key pressed and released between two frames still reads
// down for one frame; pad buttons are plain levels.
class ScriptedInputDevice : public InputDevice {
public:
    ScriptedInputDevice() = default;
    explicit ScriptedInputDevice(InputScript script) { load(std::move(script)); }

    void load(InputScript script);                  // restarts from its first step
    void loadFile(const std::filesystem::path& path); // throws DataFileError
    bool finished() const { return next_ >= script_.steps.size(); }
    // Answers `click` and `until`; without one they fail.
    void setHost(std::unique_ptr<ScriptHost> host) { host_ = std::move(host); }
    const std::string& failure() const { return failure_; } // why the script stopped, when it did

    void press(KeyCode key);
    void release(KeyCode key);
    void releaseAll();
    int connectPad(const std::string& name, const std::string& guid = {}); // next number, or the GUID's old one
    bool connectPad(int number, const std::string& name, const std::string& guid = {});
    void disconnectPad(int number);
    void setAxis(int pad, int axis, float value); // axis 1..10, value clamped to -1..1
    void setButton(int pad, int button, bool down); // button 0..19
    void touchDown(int finger, Vector2 position);
    void touchMove(int finger, Vector2 position);
    void touchUp(int finger);
    void setMousePosition(Vector2 position);
    void scrollWheel(Vector2 steps); // arrives with the next sample; y > 0 away from the player
    void typeText(std::string_view utf8); // arrives as the next sample's typed text
    void apply(const ScriptCommand& command);

    void sample(RawInputState& state, const FrameStamp& now) override;

private:
    RawPad& padForInput(int number);
    bool runStep(const ScriptStep& step, const FrameStamp& now); // false: it waits
    void failStep(const ScriptStep& step, const std::string& what);

    InputScript script_;
    size_t next_ = 0;
    KeyLatch keys_;
    PadSlots pads_;
    TouchLatch touches_;
    bool mouseSet_ = false;
    Vector2 mouse_;
    Vector2 scroll_;
    std::string text_;
    std::unique_ptr<ScriptHost> host_;
    std::string failure_;
    double waitingSince_ = -1; // s, when the current `until` began to wait
    int clickSamples_ = 0;     // samples a click still holds the mouse: no mouse command runs
    bool clickPressPending_ = false; // the click's mouse has arrived; it presses next sample
};

// A stable made-up GUID for a pad known only by its name.
std::string scriptedPadGuid(const std::string& name);

} // namespace vexa
