#pragma once

#include <cstdint>
#include <string>

namespace vexa {

// A game controller made by SDL's virtual-joystick driver. It goes through the
// same SDL code as a real pad, so tests and demos can drive the real path.
// Axis and button order: SDL's game-controller order.
class SdlVirtualPad {
public:
    enum class Axis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
    enum class Button { A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
                        DpadUp, DpadDown, DpadLeft, DpadRight };

    // Attaches at once; check attached(). Pads with the same vendor and product
    // share a GUID, as two pads of one model do.
    explicit SdlVirtualPad(std::string name, uint16_t vendor = 0x1209, uint16_t product = 0x0001);
    ~SdlVirtualPad();
    SdlVirtualPad(const SdlVirtualPad&) = delete;
    SdlVirtualPad& operator=(const SdlVirtualPad&) = delete;

    bool attached() const { return joystick_ != nullptr; }
    const std::string& failure() const { return failure_; }
    const std::string& guid() const { return guid_; }

    void setAxis(Axis axis, int16_t value); // -32768..32767; triggers rest at -32768
    void setButton(Button button, bool down);
    void detach();

private:
    std::string name_;
    std::string guid_;
    std::string failure_;
    void* joystick_ = nullptr; // SDL_Joystick
    bool sdlStarted_ = false;
};

} // namespace vexa
