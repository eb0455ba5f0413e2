#pragma once

#include <cstdint>

namespace vexa {

struct RawInputState;

// The moment the service samples at: the engine's frame number and its time.
struct FrameStamp {
    int64_t frame = 0;
    double time = 0; // s
};

// A source of input: keyboard, pads, touch, a script. The service asks every
// device once per frame to add what it sees to the frame's raw state.
class InputDevice {
public:
    virtual ~InputDevice() = default;

    // Add this device's keys, pads, pointer and touches to `state` (which other
    // devices may already have filled: merge, never clear).
    virtual void sample(RawInputState& state, const FrameStamp& now) = 0;
    virtual void shutdown() {}
    // Text entry wanted (an input field is being edited) or not: a device may
    // switch its platform's text input, and with it the on-screen keyboard or IME.
    virtual void setTextInput(bool) {}
};

} // namespace vexa
