/*
 * Turns device samples into the key, channel and touch answers the game asks for. beginFrame()
 * moves the last frame into previous_, lets the devices fill current_, then derives the key set,
 * touch phases and last-used device from the two. The queries compare those frames: a key or
 * button edge is a state held in one and not in the other. Key, channel, text and scroll queries
 * also give way to reset_, which the next beginFrame() clears; touches, mouse position and pad
 * names ignore it.
 */
#include "platform/input/input_service.h"

#include "platform/input/input_channel.h"

#include <algorithm>
#include <cmath>

namespace vexa {
namespace {

constexpr float kHeldDeflection = 0.5f; // an axis read as a button is held from here
constexpr int kButtonA = 16;
constexpr int kButtonB = 17;

// Code 0 (None) is never held, and a code outside the bitset reads as up instead of reaching
// test(), which throws on a bad index.
bool held(const KeySet& keys, KeyCode key) {
    const int code = toInt(key);
    return code > 0 && code < kKeyCodeLimit && keys.test(code);
}

// Opposite directions cancel: A and D together give 1 - 1 = 0. Two keys for the same direction
// still count once.
float keyAxis(const KeySet& keys, KeyCode neg, KeyCode negAlt, KeyCode pos, KeyCode posAlt) {
    const float p = (held(keys, pos) || held(keys, posAlt)) ? 1.0f : 0.0f;
    const float n = (held(keys, neg) || held(keys, negAlt)) ? 1.0f : 0.0f;
    return p - n;
}

// Compares magnitudes but keeps the sign, so -0.8 beats 0.3. On a tie the first argument stays.
float stronger(float a, float b) { return std::fabs(b) > std::fabs(a) ? b : a; }

// Each pressed pad button sets two keys, the any-pad one and the pad's own: button 3 of pad 2 sets
// codes 333 and 373. Pads numbered above kPadKeyPads set the any-pad key alone.
KeySet keysWithPadButtons(const RawInputState& raw) {
    KeySet keys = raw.keys;
    for (int number = 1; number <= static_cast<int>(raw.pads.size()); ++number) {
        const RawPad& pad = raw.pads[number - 1];
        if (!pad.connected) continue;
        for (int b = 0; b < kPadButtons; ++b) {
            if (!pad.buttons[b]) continue;
            keys.set(toInt(padButtonKey(0, b)));
            if (number <= kPadKeyPads) keys.set(toInt(padButtonKey(number, b)));
        }
    }
    return keys;
}

} // namespace

InputService::InputService() {
    // The process-wide key name table is built with the first engine rather than at the first name a
    // script looks up mid-race, where it would stay behind among that race's freed memory.
    allKeyCodes();
}
InputService::~InputService() = default;

// The service owns the device. The returned reference survives later additions, since growing the
// vector moves the pointers and not the devices.
InputDevice& InputService::addDevice(std::unique_ptr<InputDevice> device) {
    devices_.push_back(std::move(device));
    return *devices_.back();
}

void InputService::beginFrame() {
    // Without a clock, the first frame is stamped 0 at 0 s and frame 120 at 2 s.
    stamp_ = clock_ ? clock_() : FrameStamp{framesSampled_, static_cast<double>(framesSampled_) / 60.0};
    ++framesSampled_;
    reset_ = false;
    // After the swap current_ holds the sample from two frames ago, so it must be cleared before
    // the devices write into it.
    std::swap(previous_, current_);
    current_.raw.clear();
    // Devices share one state and run in the order they were added, so a later one sees what
    // earlier ones wrote.
    for (auto& device : devices_) device->sample(current_.raw, stamp_);
    // The key set must follow the sampling, and the two updates below need both previous_ and the
    // finished current_.
    current_.keys = keysWithPadButtons(current_.raw);
    updateTouches();
    updateLastDevice();
}

// Reacts to new presses only, so a key kept down does not take the hint back from a pad. A pad
// missing from the last frame counts as having been at rest. If both devices are pressed in one
// frame, the pad wins.
void InputService::updateLastDevice() {
    const RawInputState& now = current_.raw;
    const RawInputState& before = previous_.raw;
    bool pad = false;
    for (int number = 1; number <= static_cast<int>(now.pads.size()) && !pad; ++number) {
        const RawPad& p = now.pads[number - 1];
        if (!p.connected) continue;
        const RawPad* old = before.findPad(number);
        for (int b = 0; b < kPadButtons && !pad; ++b) pad = p.buttons[b] && !(old && old->buttons[b]);
        for (int a = 0; a < kPadAxes && !pad; ++a)
            pad = std::fabs(p.axes[a]) >= kHeldDeflection && !(old && std::fabs(old->axes[a]) >= kHeldDeflection);
    }
    // Uses the raw keys: the merged set also holds pad buttons, which would pass for keyboard
    // presses.
    if (pad) lastDevice_ = DeviceKind::Pad;
    else if ((now.keys & ~before.keys).any()) lastDevice_ = DeviceKind::Keyboard;
}

const std::string& InputService::textInput() const {
    // A reference is returned, so the empty result has to be an object that outlives the call.
    static const std::string none;
    return reset_ ? none : current_.raw.text;
}

void InputService::setTextInputActive(bool on) {
    // Devices hear of changes only; repeating the current value does nothing.
    if (on == textInput_) return;
    textInput_ = on;
    for (auto& device : devices_) device->setTextInput(on);
}

void InputService::shutdown() {
    for (auto& device : devices_) device->shutdown();
}

bool InputService::getKey(KeyCode key) const { return !reset_ && held(current_.keys, key); }

bool InputService::getKeyDown(KeyCode key) const {
    return !reset_ && held(current_.keys, key) && !held(previous_.keys, key);
}

bool InputService::getKeyUp(KeyCode key) const {
    return !reset_ && !held(current_.keys, key) && held(previous_.keys, key);
}

bool InputService::anyKey() const { return !reset_ && current_.keys.any(); }

bool InputService::anyKeyDown() const { return !reset_ && (current_.keys & ~previous_.keys).any(); }

float InputService::getAxisRaw(std::string_view channel) const {
    return reset_ ? 0.0f : channelValue(current_, channel);
}

bool InputService::getButton(std::string_view channel) const {
    return !reset_ && channelHeld(current_, channel);
}

bool InputService::getButtonDown(std::string_view channel) const {
    return !reset_ && channelHeld(current_, channel) && !channelHeld(previous_, channel);
}

bool InputService::getButtonUp(std::string_view channel) const {
    return !reset_ && !channelHeld(current_, channel) && channelHeld(previous_, channel);
}

// Takes the frame as a parameter so the same rules serve the current and the previous sample. An
// unknown name or an absent pad reads 0.
float InputService::channelValue(const Frame& frame, std::string_view name) const {
    const auto channel = parseInputChannel(name);
    if (!channel) return 0.0f;
    using Kind = InputChannel::Kind;
    const RawInputState& raw = frame.raw;
    const KeySet& keys = frame.keys;
    switch (channel->kind) {
    case Kind::PadAxis:
    case Kind::PadButton: {
        const RawPad* pad = raw.findPad(channel->pad);
        if (!pad || !pad->connected) return 0.0f;
        // Axis channels count from 1 while the array counts from 0; button numbers index their
        // array directly.
        if (channel->kind == Kind::PadAxis) return pad->axes[channel->index - 1];
        return pad->buttons[channel->index] ? 1.0f : 0.0f;
    }
    // Keys give -1, 0 or 1, and each connected pad replaces that only with a larger deflection.
    // Indexes 6 and 7 here and below are the d-pad.
    case Kind::Horizontal: {
        float v = keyAxis(keys, KeyCode::LeftArrow, KeyCode::A, KeyCode::RightArrow, KeyCode::D);
        for (const RawPad& pad : raw.pads)
            if (pad.connected) v = stronger(stronger(v, pad.axes[0]), pad.axes[6]);
        return v;
    }
    case Kind::Vertical: {
        float v = keyAxis(keys, KeyCode::DownArrow, KeyCode::S, KeyCode::UpArrow, KeyCode::W);
        // The stick's y grows downward, the d-pad's upward.
        for (const RawPad& pad : raw.pads)
            if (pad.connected) v = stronger(stronger(v, -pad.axes[1]), pad.axes[7]);
        return v;
    }
    case Kind::Submit:
        // Pad number 0 is the any-pad key, so one lookup covers every connected pad.
        return held(keys, KeyCode::Return) || held(keys, KeyCode::KeypadEnter) || held(keys, KeyCode::Space) ||
                       held(keys, padButtonKey(0, kButtonA))
                   ? 1.0f
                   : 0.0f;
    case Kind::Cancel:
        return held(keys, KeyCode::Escape) || held(keys, padButtonKey(0, kButtonB)) ? 1.0f : 0.0f;
    }
    return 0.0f;
}

// Sign is ignored: an axis at -0.7 is held just as one at 0.7 is.
bool InputService::channelHeld(const Frame& frame, std::string_view channel) const {
    return std::fabs(channelValue(frame, channel)) >= kHeldDeflection;
}

std::vector<std::string> InputService::getJoystickNames() const {
    std::vector<std::string> names;
    names.reserve(current_.raw.pads.size());
    for (const RawPad& pad : current_.raw.pads) names.push_back(pad.connected ? pad.name : std::string());
    return names;
}

Vector2 InputService::mousePosition() const { return current_.raw.mousePosition; }

// Phases come from matching finger ids between the two raw samples. A lifted finger is reported
// once more, as Ended at its last position; it is gone the frame after because the raw samples
// never contain Ended entries.
void InputService::updateTouches() {
    touches_.clear();
    const auto& now = current_.raw.touches;
    const auto& before = previous_.raw.touches;
    auto find = [](const std::vector<RawTouch>& list, int id) {
        return std::find_if(list.begin(), list.end(), [id](const RawTouch& t) { return t.fingerId == id; });
    };
    for (const RawTouch& t : now) {
        const auto old = find(before, t.fingerId);
        const TouchPhase phase = old == before.end()          ? TouchPhase::Began
                                 : old->position != t.position ? TouchPhase::Moved
                                                               : TouchPhase::Stationary;
        touches_.push_back({t.fingerId, t.position, phase});
    }
    for (const RawTouch& t : before)
        if (find(now, t.fingerId) == now.end()) touches_.push_back({t.fingerId, t.position, TouchPhase::Ended});
    // Ended touches were appended last; sorting puts them back among the others by finger id.
    std::sort(touches_.begin(), touches_.end(),
              [](const Touch& a, const Touch& b) { return a.fingerId < b.fingerId; });
}

} // namespace vexa
