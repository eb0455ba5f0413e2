/*
 * Turns SDL2 events and controller polling into raw input state. Keys, mouse, touch, wheel and
 * text arrive as events, either drained from SDL's queue in sample or passed to handleEvent, and
 * are held until the next sample. Pads are polled instead: sample refreshes the list of open
 * controllers, reads each into its numbered slot and merges the slots into the frame. Construction
 * starts the controller subsystem; if that fails, pads are skipped, while events passed in still
 * count.
 */
#include "platform/input/sdl_input_device.h"

#include "platform/input/input_latch.h"
#include "platform/input/pad_slots.h"
#include "platform/input/raw_input_state.h"
#include "platform/input/sdl_key_map.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>

namespace vexa {
namespace {

// SDL counts subsystem starts, so stop must quit with the same mask that start used.
constexpr Uint32 kSubsystems = SDL_INIT_GAMECONTROLLER | SDL_INIT_JOYSTICK | SDL_INIT_EVENTS;

// SDL controller button → our button number.
constexpr std::pair<SDL_GameControllerButton, int> kButtonLayout[] = {
    {SDL_CONTROLLER_BUTTON_PADDLE1, 0},       {SDL_CONTROLLER_BUTTON_PADDLE2, 1},
    {SDL_CONTROLLER_BUTTON_PADDLE3, 2},       {SDL_CONTROLLER_BUTTON_PADDLE4, 3},
    {SDL_CONTROLLER_BUTTON_MISC1, 4},         {SDL_CONTROLLER_BUTTON_DPAD_UP, 5},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, 6},     {SDL_CONTROLLER_BUTTON_DPAD_LEFT, 7},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 8},    {SDL_CONTROLLER_BUTTON_START, 9},
    {SDL_CONTROLLER_BUTTON_BACK, 10},         {SDL_CONTROLLER_BUTTON_LEFTSTICK, 11},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, 12},   {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, 13},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, 14}, {SDL_CONTROLLER_BUTTON_GUIDE, 15},
    {SDL_CONTROLLER_BUTTON_A, 16},            {SDL_CONTROLLER_BUTTON_B, 17},
    {SDL_CONTROLLER_BUTTON_X, 18},            {SDL_CONTROLLER_BUTTON_Y, 19},
};

// Inside the dead zone 0; outside it rescaled so that full deflection stays exactly 1.
float applyDeadZone(float v, float deadZone) {
    // SDL axes reach -32768 but are divided by 32767, which lands just below -1; the clamp removes
    // that excess.
    v = std::clamp(v, -1.0f, 1.0f);
    const float m = std::fabs(v);
    if (m <= deadZone) return 0.0f;
    // With a dead zone of 0.15, a deflection of 0.575 becomes (0.575 - 0.15) / 0.85 = 0.5, and
    // values just outside the zone start near 0 instead of jumping to 0.15.
    const float scaled = std::min(1.0f, (m - deadZone) / (1.0f - deadZone));
    return v < 0 ? -scaled : scaled;
}

std::string guidString(SDL_JoystickGUID guid) {
    char text[33] = {};
    SDL_JoystickGetGUIDString(guid, text, sizeof text);
    return text;
}

// Window-relative SDL coordinates (top-left origin, screen units) to pixels from the bottom-left.
Vector2 toBottomLeftPixels(Uint32 windowId, float x, float y, bool normalized) {
    SDL_Window* window = windowId ? SDL_GetWindowFromID(windowId) : nullptr;
    // Without a window there is no height to flip against: normalized touches are flipped within
    // 0..1, while mouse coordinates only have y negated.
    if (!window) return normalized ? Vector2(x, 1.0f - y) : Vector2(x, -y);
    int w = 0, h = 0, pw = 0, ph = 0;
    SDL_GetWindowSize(window, &w, &h);
    SDL_GetWindowSizeInPixels(window, &pw, &ph);
    if (normalized) return {x * static_cast<float>(pw), (1.0f - y) * static_cast<float>(ph)};
    // On high-DPI displays a window has more pixels than screen units. For 800x600 units and
    // 1600x1200 pixels, the point (100, 150) scales to (200, 300) and flips to (200, 900).
    const float sx = w > 0 ? static_cast<float>(pw) / static_cast<float>(w) : 1.0f;
    const float sy = h > 0 ? static_cast<float>(ph) / static_cast<float>(h) : 1.0f;
    return {x * sx, static_cast<float>(ph) - y * sy};
}

// Ties an open SDL handle to its slot number. The instance id identifies the device for as long as
// it stays plugged in, unlike SDL's device index, which shifts as others come and go. The handle
// is closed by hand in refreshPads or stop.
struct OpenPad {
    SDL_GameController* controller = nullptr;
    SDL_JoystickID id = -1;
    int number = 0;
};

} // namespace

struct SdlInputDevice::Impl {
    SdlInputOptions options;
    bool initialised = false;
    std::string failure;
    PadSlots slots;
    std::vector<OpenPad> open;
    std::set<SDL_JoystickID> unmapped; // said once each
    KeyLatch keys;
    TouchLatch touches;
    // SDL's finger id to our small id; an entry lives from finger down to finger up.
    std::map<SDL_FingerID, int> fingers;
    Vector2 mouse;
    bool mouseSeen = false; // no position to report before the first mouse event
    std::string text;       // typed since the last sample
    Vector2 scroll;         // wheel steps since the last sample

    void say(const std::string& line) const {
        if (options.log) options.log(line);
        else std::fprintf(stderr, "%s\n", line.c_str());
    }

    void start() {
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0"); // a finger is a touch, never also a click
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
        std::string mappings = options.mappingFile;
        // The option wins over the environment variable, which is consulted only when the option
        // is empty.
        if (mappings.empty())
            if (const char* env = std::getenv("VEXA_PAD_MAPPINGS")) mappings = env;
        const bool mappingsReadable = !mappings.empty() && std::ifstream(mappings).good();
        if (!mappings.empty() && !mappingsReadable)
            say("input: pad mapping file '" + mappings + "' cannot be read; using SDL's built-in mappings");
        // Must be asked before SDL_InitSubSystem, after which the answer would be yes in either
        // case.
        const bool controllersWereUp = SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0;
        if (mappingsReadable) SDL_SetHint(SDL_HINT_GAMECONTROLLERCONFIG_FILE, mappings.c_str());
        if (SDL_InitSubSystem(kSubsystems) != 0) {
            // A failed start is not fatal: initialised stays false, which makes refreshPads return
            // early and keeps sample from draining the queue.
            failure = SDL_GetError();
            say("input: no game controllers (" + failure + "); playing without pads");
            return;
        }
        initialised = true;
        // The hint is read when the subsystem starts; if someone started it before us, load the file now.
        if (mappingsReadable && controllersWereUp && SDL_GameControllerAddMappingsFromFile(mappings.c_str()) < 0)
            say("input: pad mapping file '" + mappings + "': " + SDL_GetError());
        refreshPads();
    }

    // Runs from both shutdown and the destructor. Controllers are closed before their subsystem
    // quits, and the emptied list and cleared flag leave a second call nothing to do.
    void stop() {
        for (OpenPad& pad : open) SDL_GameControllerClose(pad.controller);
        open.clear();
        if (initialised) SDL_QuitSubSystem(kSubsystems);
        initialised = false;
    }

    void refreshPads() {
        if (!initialised) return;
        // Departed pads are released before new ones are opened, so a pad replugged between two
        // refreshes finds its old slot already marked disconnected.
        for (auto it = open.begin(); it != open.end();) {
            if (SDL_GameControllerGetAttached(it->controller)) {
                ++it;
                continue;
            }
            SDL_GameControllerClose(it->controller);
            slots.disconnect(it->number);
            it = open.erase(it);
        }
        const int count = SDL_NumJoysticks();
        for (int index = 0; index < count; ++index) {
            const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
            // A negative id means the index no longer names a device; an id already in the open
            // list needs no second handle.
            if (id < 0 || std::any_of(open.begin(), open.end(), [id](const OpenPad& p) { return p.id == id; }))
                continue;
            const std::string guid = guidString(SDL_JoystickGetDeviceGUID(index));
            if (!SDL_IsGameController(index)) {
                // insert reports whether the id is new, so the message appears once per plugged-in
                // device and not in every sample. Failed opens below share the same set.
                if (unmapped.insert(id).second) {
                    const char* name = SDL_JoystickNameForIndex(index);
                    say("input: joystick '" + std::string(name ? name : "?") + "' (" + guid +
                        ") has no controller mapping; add one to the file named by VEXA_PAD_MAPPINGS");
                }
                continue;
            }
            // A failed open leaves nothing in the open list, so the next refresh tries the device
            // again.
            SDL_GameController* controller = SDL_GameControllerOpen(index);
            if (!controller) {
                if (unmapped.insert(id).second) say(std::string("input: cannot open a pad: ") + SDL_GetError());
                continue;
            }
            const char* name = SDL_GameControllerName(controller);
            // The slot number comes from PadSlots, which gets the GUID to recognise a returning
            // pad; the position in the open list has no bearing on it.
            const int number = slots.connect(name ? name : "Pad", guid);
            open.push_back({controller, id, number});
        }
    }

    void readPad(const OpenPad& pad) {
        RawPad* slot = slots.find(pad.number);
        if (!slot) return;
        SDL_GameController* c = pad.controller;
        auto axis = [c](SDL_GameControllerAxis a) { return SDL_GameControllerGetAxis(c, a) / 32767.0f; };
        auto button = [c](SDL_GameControllerButton b) { return SDL_GameControllerGetButton(c, b) != 0; };
        const float stick = options.stickDeadZone, trigger = options.triggerDeadZone;
        auto& axes = slot->axes;
        axes[0] = applyDeadZone(axis(SDL_CONTROLLER_AXIS_LEFTX), stick);
        axes[1] = applyDeadZone(axis(SDL_CONTROLLER_AXIS_LEFTY), stick);
        axes[2] = applyDeadZone(axis(SDL_CONTROLLER_AXIS_RIGHTX), stick);
        axes[3] = applyDeadZone(axis(SDL_CONTROLLER_AXIS_RIGHTY), stick);
        axes[4] = applyDeadZone(axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT), trigger);
        axes[5] = applyDeadZone(axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT), trigger);
        // Opposite directions held together cancel to 0. The d-pad is reported twice, as these two
        // axes and as buttons 5 to 8 through the table below.
        axes[6] = (button(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) ? 1.0f : 0.0f) -
                  (button(SDL_CONTROLLER_BUTTON_DPAD_LEFT) ? 1.0f : 0.0f);
        axes[7] = (button(SDL_CONTROLLER_BUTTON_DPAD_UP) ? 1.0f : 0.0f) -
                  (button(SDL_CONTROLLER_BUTTON_DPAD_DOWN) ? 1.0f : 0.0f);
        for (const auto& [sdlButton, ours] : kButtonLayout) slot->buttons[ours] = button(sdlButton);
    }

    // Gives an SDL finger the lowest free small id. Only a finger-down may create one; for other
    // events an unknown finger yields -1 and the caller drops the event.
    int fingerFor(SDL_FingerID sdlFinger, bool create) {
        const auto it = fingers.find(sdlFinger);
        if (it != fingers.end()) return it->second;
        if (!create) return -1;
        int id = 0;
        auto taken = [this](int n) {
            // An id is also taken while the touch latch still holds it, even though its finger has
            // left the map, so a quick new touch is not mixed up with the one just ended. Once 0
            // is free in both places, the next finger gets 0 even if 1 is still down.
            return touches.holds(n) ||
                   std::any_of(fingers.begin(), fingers.end(), [n](const auto& f) { return f.second == n; });
        };
        while (taken(id)) ++id;
        fingers.emplace(sdlFinger, id);
        return id;
    }

    void handle(const SDL_Event& e) {
        switch (e.type) {
        case SDL_KEYDOWN:
            // The system's auto-repeat sends further key-downs for a held key; counting them would
            // look like new presses.
            if (!e.key.repeat) keys.press(keyFromSdlKeycode(e.key.keysym.sym));
            break;
        case SDL_KEYUP: keys.release(keyFromSdlKeycode(e.key.keysym.sym)); break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            mouse = toBottomLeftPixels(e.motion.windowID, static_cast<float>(e.motion.x),
                                       static_cast<float>(e.motion.y), false);
            mouseSeen = true;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) break;
            // Button events carry their own position, so a click lands in the right place even
            // without a motion event before it.
            mouse = toBottomLeftPixels(e.button.windowID, static_cast<float>(e.button.x),
                                       static_cast<float>(e.button.y), false);
            mouseSeen = true;
            if (e.type == SDL_MOUSEBUTTONDOWN) keys.press(keyFromSdlMouseButton(e.button.button));
            else keys.release(keyFromSdlMouseButton(e.button.button));
            break;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
            // With flipped ("natural") scrolling SDL reports the opposite sign, so it is turned
            // back to keep y > 0 meaning away from the player.
            const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
            scroll = scroll + Vector2{flip * static_cast<float>(e.wheel.x), flip * static_cast<float>(e.wheel.y)};
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION: {
            const int id = fingerFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            const Vector2 at = toBottomLeftPixels(e.tfinger.windowID, e.tfinger.x, e.tfinger.y, true);
            if (e.type == SDL_FINGERDOWN) touches.down(id, at);
            else touches.move(id, at);
            break;
        }
        case SDL_FINGERUP: {
            const int id = fingerFor(e.tfinger.fingerId, false);
            if (id < 0) break;
            // The lift position is recorded before the touch ends, since up takes no position of
            // its own.
            touches.move(id, toBottomLeftPixels(e.tfinger.windowID, e.tfinger.x, e.tfinger.y, true));
            touches.up(id);
            // Dropping the entry lets SDL reuse the finger id for a later touch, which then gets
            // an id of its own.
            fingers.erase(e.tfinger.fingerId);
            break;
        }
        case SDL_TEXTINPUT: text += e.text.text; break;
        case SDL_WINDOWEVENT:
            // Keys held while the window loses focus would otherwise stick.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) keys.releaseAll();
            break;
        default: break;
        }
    }
};

SdlInputDevice::SdlInputDevice(SdlInputOptions options) : impl_(std::make_unique<Impl>()) {
    impl_->options = std::move(options);
    impl_->start();
}

SdlInputDevice::~SdlInputDevice() { impl_->stop(); }

bool SdlInputDevice::padsAvailable() const { return impl_->initialised; }
const std::string& SdlInputDevice::failure() const { return impl_->failure; }

void SdlInputDevice::handleEvent(const void* sdlEvent) {
    if (sdlEvent) impl_->handle(*static_cast<const SDL_Event*>(sdlEvent));
}

void SdlInputDevice::sample(RawInputState& state, const FrameStamp&) {
    Impl& d = *impl_;
    // With pumpEvents off the queue is left untouched, because draining it here would take events
    // from the app layer that polls them.
    if (d.initialised && d.options.pumpEvents) {
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e)) d.handle(e);
    }
    // The order matters: refresh first, so that vanished controllers are not read and new ones
    // report in this very frame, then read into the slots, then merge the slots.
    d.refreshPads();
    for (const OpenPad& pad : d.open) d.readPad(pad);
    d.slots.mergeInto(state);
    state.keys |= d.keys.sample();
    for (const RawTouch& t : d.touches.sample()) state.touches.push_back(t);
    // Before the first mouse event the position in the state is left as it is, so a made-up (0, 0)
    // does not replace another device's.
    if (d.mouseSeen) state.mousePosition = d.mouse;
    state.text += d.text;
    // Text and scroll are handed over once; left in place they would be typed and scrolled again
    // next frame.
    d.text.clear();
    state.scroll = state.scroll + d.scroll;
    d.scroll = {};
}

void SdlInputDevice::shutdown() { impl_->stop(); }

std::vector<SdlPadInfo> SdlInputDevice::pads() {
    Impl& d = *impl_;
    if (d.initialised && d.options.pumpEvents) SDL_PumpEvents();
    d.refreshPads();
    std::vector<SdlPadInfo> list;
    const auto& slots = d.slots.slots();
    // Index i is pad number i + 1. Slots without a GUID are skipped, so the listed numbers can
    // have gaps.
    for (size_t i = 0; i < slots.size(); ++i)
        if (!slots[i].guid.empty()) list.push_back({static_cast<int>(i) + 1, slots[i].guid, slots[i].name, slots[i].connected});
    if (!d.initialised) return list;
    const int count = SDL_NumJoysticks();
    for (int index = 0; index < count; ++index) {
        // Joysticks with a mapping are passed over here because pads opened from them are already
        // listed through their slots.
        if (SDL_IsGameController(index)) continue;
        const char* name = SDL_JoystickNameForIndex(index);
        list.push_back({0, guidString(SDL_JoystickGetDeviceGUID(index)), name ? name : "?", true});
    }
    return list;
}

void SdlInputDevice::setTextInput(bool on) {
    // Text input belongs to the video subsystem; without a window there is nothing to type into.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (on) SDL_StartTextInput();
    else SDL_StopTextInput();
}

} // namespace vexa
