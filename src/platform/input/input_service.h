#pragma once

#include "platform/core/engine_module.h"
#include "platform/core/vector.h"
#include "platform/input/input_device.h"
#include "platform/input/key_code.h"
#include "platform/input/raw_input_state.h"
#include "platform/input/touch.h"

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vexa {

// Which kind of device the player touched last, for on-screen key hints.
enum class DeviceKind { Keyboard, Pad };

// The one seam every driver passes through. Devices are sampled once per
// frame in beginFrame(); every query reads that sample, so a key goes down for
// exactly one frame whatever the number of fixed steps in it.
//
// Channels: "Joystick<j>Axis<a>" (a = 1..10) and "Joystick<j>Button<b>"
// (b = 0..19) for pads j = 1..8, both readable as axis (a button reads 1 while
// held) and as button (an axis counts as held past half deflection); and for
// menus "Horizontal", "Vertical" (arrows, WASD, and the left stick or d-pad of
// any pad; right and up positive), "Submit" (Return, keypad Enter, Space, A of
// any pad) and "Cancel" (Escape, B of any pad). Any other name reads 0 and
// not held. Pad axis layout: see SdlInputDevice.
class InputService : public EngineModule {
public:
    InputService();
    ~InputService() override;
    InputService(const InputService&) = delete;
    InputService& operator=(const InputService&) = delete;

    InputDevice& addDevice(std::unique_ptr<InputDevice> device);
    template <class Device, class... Args>
    Device& emplaceDevice(Args&&... args) {
        auto device = std::make_unique<Device>(std::forward<Args>(args)...);
        Device& ref = *device;
        addDevice(std::move(device));
        return ref;
    }
    // Frame number and time handed to the devices (scripts fire on them). Without
    // a clock the service counts its own frames from 0 at 1/60 s each.
    void setClock(std::function<FrameStamp()> clock) { clock_ = std::move(clock); }

    void beginFrame() override;
    void shutdown() override;

    bool getKey(KeyCode key) const;
    bool getKeyDown(KeyCode key) const; // went down this frame
    bool getKeyUp(KeyCode key) const;   // went up this frame
    bool anyKey() const;                // pad and mouse buttons count as keys
    bool anyKeyDown() const;

    float getAxisRaw(std::string_view channel) const;
    bool getButton(std::string_view channel) const;
    bool getButtonDown(std::string_view channel) const;
    bool getButtonUp(std::string_view channel) const;

    // Index = pad number - 1; a pad that left keeps its slot with "".
    std::vector<std::string> getJoystickNames() const;
    Vector2 mousePosition() const; // pixels, origin at the bottom-left corner
    Vector2 mouseScrollDelta() const { return reset_ ? Vector2{} : current_.raw.scroll; } // wheel steps this frame
    std::span<const Touch> touches() const { return touches_; }
    // Characters typed this frame (UTF-8), as the keyboard layout and IME made them.
    const std::string& textInput() const;
    // Asks the devices for text entry (SDL text input) or ends it.
    void setTextInputActive(bool on);
    bool textInputActive() const { return textInput_; }
    // The player plays on a touch screen (or asked for touch controls): on-screen controls show.
    void setTouchScreen(bool on) { touchScreen_ = on; }
    bool touchScreen() const { return touchScreen_; }

    // For the rest of this frame every channel reads 0 and no key is held, down
    // or up. The next frame samples as usual (a key still held does not go down again).
    void resetInputAxes() { reset_ = true; }

    // The keyboard (a key or mouse button going down) or a pad (a button going
    // down or an axis passing half deflection) that was used last; the
    // keyboard until anything is pressed. Resetting the axes leaves it alone.
    DeviceKind lastDevice() const { return lastDevice_; }

    const RawInputState& rawState() const { return current_.raw; } // this frame's sample
    const FrameStamp& stamp() const { return stamp_; }

private:
    struct Frame {
        RawInputState raw;
        KeySet keys; // raw keys plus the keys of pad buttons
    };

    float channelValue(const Frame& frame, std::string_view channel) const;
    bool channelHeld(const Frame& frame, std::string_view channel) const;
    void updateTouches();
    void updateLastDevice();

    std::vector<std::unique_ptr<InputDevice>> devices_;
    std::function<FrameStamp()> clock_;
    int64_t framesSampled_ = 0;
    FrameStamp stamp_;
    Frame previous_;
    Frame current_;
    std::vector<Touch> touches_;
    bool reset_ = false;
    bool textInput_ = false;
    bool touchScreen_ = false;
    DeviceKind lastDevice_ = DeviceKind::Keyboard;
};

} // namespace vexa
