/*
 * Drives a virtual game controller through SDL. The constructor starts the SDL subsystems,
 * attaches a device, makes sure SDL has a controller mapping for it and opens it; each stage that
 * can fail stores SDL's message in failure_. The open handle in joystick_ is what counts as
 * attached: the setters and detach() do nothing while it is null.
 */
#include "platform/input/sdl_virtual_pad.h"

#include <SDL.h>

namespace vexa {
namespace {

constexpr Uint32 kSubsystems = SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK;
// DPAD_RIGHT is button 14, so this gives 15 buttons, one for each Button value; SDL's later
// buttons are left out.
constexpr int kButtons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
constexpr int kAxes = SDL_CONTROLLER_AXIS_MAX;

SDL_Joystick* asJoystick(void* p) { return static_cast<SDL_Joystick*>(p); }

} // namespace

SdlVirtualPad::SdlVirtualPad(std::string name, uint16_t vendor, uint16_t product) : name_(std::move(name)) {
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        failure_ = SDL_GetError();
        return;
    }
    sdlStarted_ = true;
    SDL_VirtualJoystickDesc desc;
    SDL_zero(desc);
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = kAxes;
    desc.nbuttons = kButtons;
    desc.vendor_id = vendor;
    desc.product_id = product;
    // One bit for each control present: 15 buttons give 0x7FFF.
    desc.button_mask = (1u << kButtons) - 1;
    desc.axis_mask = (1u << kAxes) - 1;
    desc.name = name_.c_str();
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    if (index < 0) {
        failure_ = SDL_GetError();
        return;
    }
    // 32 hex digits and the terminating zero.
    char guid[33] = {};
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
    guid_ = guid;
    // Only a GUID that SDL has no mapping for needs one added.
    if (!SDL_IsGameController(index)) {
        // Axes and buttons in SDL's own order, so no translation is needed.
        const std::string mapping = guid_ + "," + name_ +
                                    ",a:b0,b:b1,x:b2,y:b3,back:b4,guide:b5,start:b6,leftstick:b7,rightstick:b8,"
                                    "leftshoulder:b9,rightshoulder:b10,dpup:b11,dpdown:b12,dpleft:b13,dpright:b14,"
                                    "leftx:a0,lefty:a1,rightx:a2,righty:a3,lefttrigger:a4,righttrigger:a5";
        if (SDL_GameControllerAddMapping(mapping.c_str()) < 0) failure_ = SDL_GetError();
    }
    joystick_ = SDL_JoystickOpen(index);
    if (!joystick_) {
        failure_ = SDL_GetError();
        // joystick_ is null here, so detach() would do nothing and the device has to be removed by
        // its index.
        SDL_JoystickDetachVirtual(index);
        return;
    }
    // A trigger's raw axis runs from -32768 to 32767, so one left at 0 would read as half pulled.
    setAxis(Axis::LeftTrigger, SDL_JOYSTICK_AXIS_MIN);
    setAxis(Axis::RightTrigger, SDL_JOYSTICK_AXIS_MIN);
}

SdlVirtualPad::~SdlVirtualPad() {
    detach();
    if (sdlStarted_) SDL_QuitSubSystem(kSubsystems);
}

void SdlVirtualPad::setAxis(Axis axis, int16_t value) {
    if (joystick_) SDL_JoystickSetVirtualAxis(asJoystick(joystick_), static_cast<int>(axis), value);
}

void SdlVirtualPad::setButton(Button button, bool down) {
    if (joystick_) SDL_JoystickSetVirtualButton(asJoystick(joystick_), static_cast<int>(button), down ? 1 : 0);
}

void SdlVirtualPad::detach() {
    if (!joystick_) return;
    const SDL_JoystickID id = SDL_JoystickInstanceID(asJoystick(joystick_));
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
        // Device indices shift as controllers come and go, so the index is looked up again from
        // the instance id, which stays the same.
        if (SDL_JoystickGetDeviceInstanceID(index) == id) {
            SDL_JoystickDetachVirtual(index);
            break;
        }
    }
    SDL_JoystickClose(asJoystick(joystick_));
    joystick_ = nullptr;
}

} // namespace vexa
