#pragma once

#include "platform/input/input_device.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vexa {

struct SdlInputOptions {
    // Pump and drain SDL's event queue in sample(). Right for pad-only, windowless
    // use; with a window the app layer polls SDL and hands events to handleEvent().
    bool pumpEvents = true;
    // An extra SDL controller mapping file; empty: the VEXA_PAD_MAPPINGS variable.
    // SDL_GAMECONTROLLERCONFIG and SDL's built-in database apply as well.
    std::string mappingFile;
    float stickDeadZone = 0.15f;   // fraction of full deflection read as 0, rescaled outside it
    float triggerDeadZone = 0.05f; // the same for the triggers
    std::function<void(std::string_view)> log; // one-line messages; stderr when empty
};

// One connected or remembered pad, for listings.
struct SdlPadInfo {
    int number = 0;     // 0: a joystick SDL has no controller mapping for (not usable)
    std::string guid;
    std::string name;
    bool connected = false;
};

// Keyboard, mouse, touch and game controllers through SDL2.
//
// Pads go through SDL's game-controller API, numbered 1, 2, ... in the order they
// connect (those present at start in SDL's device order). A pad that comes back
// with the GUID of a pad that left gets that pad's number again. Hot-plug is
// picked up in every sample, from the first one.
//
// Channel layout of a pad (axis numbers 1..10, buttons 0..19):
//   axis 1 left stick x (left -1, right +1)   axis 2 left stick y (up -1, down +1)
//   axis 3 right stick x                       axis 4 right stick y (up -1)
//   axis 5 left trigger (0 released, 1 full)   axis 6 right trigger (0..1)
//   axis 7 d-pad x (left -1)                   axis 8 d-pad y (up +1)
//   axes 9, 10 unused (0)
//   buttons 0-3 paddles 1-4, 4 misc (share / capture), 5-8 d-pad up, down, left, right,
//   9 Start, 10 Back, 11 left stick press, 12 right stick press, 13 left shoulder,
//   14 right shoulder, 15 guide, 16 A, 17 B, 18 X, 19 Y.
// Stick y follows the raw joystick convention (up is negative), the d-pad reads
// up as positive; the "Vertical" channel turns both to up-positive.
//
// Positions (mouse and touch) are in pixels from the bottom-left corner of the
// window. Touches never arrive as mouse clicks. Where SDL cannot start its
// controller subsystem the device reports no pads and says so once; keys, mouse
// and touch still work from the events it is handed.
class SdlInputDevice : public InputDevice {
public:
    explicit SdlInputDevice(SdlInputOptions options = {});
    ~SdlInputDevice() override;
    SdlInputDevice(const SdlInputDevice&) = delete;
    SdlInputDevice& operator=(const SdlInputDevice&) = delete;

    bool padsAvailable() const;          // the controller subsystem started
    const std::string& failure() const;  // why not, when it did not

    // Feeds one event the app layer polled; `sdlEvent` points to an SDL_Event.
    // Events that are not input are ignored.
    void handleEvent(const void* sdlEvent);

    void sample(RawInputState& state, const FrameStamp& now) override;
    void shutdown() override;
    void setTextInput(bool on) override; // SDL_StartTextInput / SDL_StopTextInput

    // Numbered pads (connected or remembered) and, with number 0, joysticks that
    // have no controller mapping. Refreshes hot-plug first.
    std::vector<SdlPadInfo> pads();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace vexa
