/*
 * Plays a timed script or direct calls into the same raw state that other devices fill. Script
 * steps and direct calls share the same setters, which record keys, pads, touches, mouse, wheel
 * and text; sample runs the due steps first and then moves what was recorded into the frame. Steps
 * run strictly in order, so one that waits holds back those after it, even if they are due. Clicks
 * and until conditions need the host, and a failed step fills failure_, which stops the script.
 */
#include "platform/input/script_input_device.h"

#include <algorithm>
#include <cstdio>

namespace vexa {
namespace {

constexpr double kTimeSlack = 1e-9; // s; frame times summed from 1/60 land a hair short
const std::string kDefaultPadName = "Scripted pad";

// 64-bit FNV-1a: xor in a byte, then multiply by the prime, wrapping modulo 2^64. The bytes are
// read as unsigned so that non-ASCII names hash alike whether or not char is signed.
uint64_t fnv1a(const std::string& s, uint64_t seed) {
    uint64_t h = seed;
    for (const unsigned char c : s) h = (h ^ c) * 1099511628211ull;
    return h;
}

} // namespace

std::string scriptedPadGuid(const std::string& name) {
    char hex[33];
    // Two hashes of the same name, differing only in their seed, give 16 digits each: 32 in all
    // plus the terminator fill the 33 bytes.
    std::snprintf(hex, sizeof hex, "%016llx%016llx",
                  static_cast<unsigned long long>(fnv1a(name, 14695981039346656037ull)),
                  static_cast<unsigned long long>(fnv1a(name, 1469598103934665603ull)));
    return hex;
}

void ScriptedInputDevice::load(InputScript script) {
    script_ = std::move(script);
    next_ = 0;
}

void ScriptedInputDevice::loadFile(const std::filesystem::path& path) { load(loadInputScript(path)); }

void ScriptedInputDevice::press(KeyCode key) { keys_.press(key); }
void ScriptedInputDevice::release(KeyCode key) { keys_.release(key); }
void ScriptedInputDevice::releaseAll() { keys_.releaseAll(); }

int ScriptedInputDevice::connectPad(const std::string& name, const std::string& guid) {
    return pads_.connect(name, guid.empty() ? scriptedPadGuid(name) : guid);
}

bool ScriptedInputDevice::connectPad(int number, const std::string& name, const std::string& guid) {
    return pads_.connectAt(number, name, guid.empty() ? scriptedPadGuid(name) : guid);
}

void ScriptedInputDevice::disconnectPad(int number) { pads_.disconnect(number); }

RawPad& ScriptedInputDevice::padForInput(int number) {
    RawPad* pad = pads_.find(number);
    if (!pad || !pad->connected) {
        pads_.connectAt(number, kDefaultPadName, scriptedPadGuid(kDefaultPadName));
        // The first lookup may have returned null, so the slot is looked up again once it is
        // connected.
        pad = pads_.find(number);
    }
    return *pad;
}

void ScriptedInputDevice::setAxis(int pad, int axis, float value) {
    if (pad < 1 || axis < 1 || axis > kPadAxes) return;
    // Script axes count from 1 but the array from 0, so axis 3 lands in axes[2]; buttons already
    // count from 0 and need no shift.
    padForInput(pad).axes[axis - 1] = std::clamp(value, -1.0f, 1.0f);
}

void ScriptedInputDevice::setButton(int pad, int button, bool down) {
    if (pad < 1 || button < 0 || button >= kPadButtons) return;
    padForInput(pad).buttons[button] = down;
}

void ScriptedInputDevice::touchDown(int finger, Vector2 position) { touches_.down(finger, position); }
void ScriptedInputDevice::touchMove(int finger, Vector2 position) { touches_.move(finger, position); }
void ScriptedInputDevice::touchUp(int finger) { touches_.up(finger); }

void ScriptedInputDevice::setMousePosition(Vector2 position) {
    // Until a position has been set, sample leaves the mouse position in the state alone.
    mouseSet_ = true;
    mouse_ = position;
}

void ScriptedInputDevice::apply(const ScriptCommand& c) {
    using Op = ScriptCommand::Op;
    switch (c.op) {
    case Op::KeyDown: press(c.key); break;
    case Op::KeyUp: release(c.key); break;
    case Op::Axis: setAxis(c.pad, c.index, c.value); break;
    case Op::Button: setButton(c.pad, c.index, c.pressed); break;
    case Op::PadConnect: connectPad(c.pad, c.name, c.guid); break;
    case Op::PadDisconnect: disconnectPad(c.pad); break;
    case Op::PointerDown: touchDown(c.finger, c.position); break;
    case Op::PointerMove: touchMove(c.finger, c.position); break;
    case Op::PointerUp: touchUp(c.finger); break;
    case Op::Mouse: setMousePosition(c.position); break;
    case Op::Wheel: scrollWheel(c.position); break;
    case Op::Type: typeText(c.name); break;
    case Op::Click:
    case Op::UntilScene:
    case Op::UntilActive:
    case Op::Wait: break; // they need the host or the clock: see runStep
    }
}

namespace {

bool movesTheMouse(ScriptCommand::Op op) {
    using Op = ScriptCommand::Op;
    return op == Op::Click || op == Op::Mouse;
}

} // namespace

void ScriptedInputDevice::sample(RawInputState& state, const FrameStamp& now) {
    // A click moves the mouse over the widget in one sample (it hovers, as a real mouse arrives
    // before it presses), presses in the next and lets go in the one after; a mouse command after
    // it waits until it is over, so two clicks in a row are two clicks, each at its own place.
    if (clickSamples_ > 0) {
        // If the click step ran in sample N, the count goes 3, 2, 1, 0 over samples N to N+3: the
        // press shows in N+1, the release in N+2, and the next mouse command may run in N+3.
        --clickSamples_;
        if (clickPressPending_) {
            keys_.press(KeyCode::Mouse0); // down in this sample, up in the next
            keys_.release(KeyCode::Mouse0);
            clickPressPending_ = false;
        }
    }
    while (failure_.empty() && next_ < script_.steps.size()) {
        const ScriptStep& step = script_.steps[next_];
        const bool due = step.byFrame ? now.frame >= step.frame : now.time + kTimeSlack >= step.time;
        // runStep comes last because it has effects: a step that is not due, or is held back by a
        // click, must not start its wait timer or move the mouse.
        if (!due || (clickSamples_ > 0 && movesTheMouse(step.command.op)) || !runStep(step, now)) break;
        ++next_;
        if (step.command.op == ScriptCommand::Op::Click) {
            clickSamples_ = 3;
            clickPressPending_ = true;
        }
    }
    // Keys are or-ed, and touches, scroll and text are added, so input already in the state
    // survives; only the mouse position is overwritten.
    state.keys |= keys_.sample();
    pads_.mergeInto(state);
    for (const RawTouch& t : touches_.sample()) state.touches.push_back(t);
    if (mouseSet_) state.mousePosition = mouse_;
    state.scroll = state.scroll + scroll_;
    // Wheel steps and text are amounts, not levels, so they are emptied once handed over or they
    // would repeat every frame.
    scroll_ = {};
    state.text += text_;
    text_.clear();
}

void ScriptedInputDevice::typeText(std::string_view utf8) { text_ += utf8; }

void ScriptedInputDevice::scrollWheel(Vector2 steps) { scroll_ = scroll_ + steps; }

void ScriptedInputDevice::failStep(const ScriptStep& step, const std::string& what) {
    failure_ = script_.file + ":" + std::to_string(step.line) + ": " + what;
    if (host_) host_->fail(failure_);
}

bool ScriptedInputDevice::runStep(const ScriptStep& step, const FrameStamp& now) {
    using Op = ScriptCommand::Op;
    const ScriptCommand& c = step.command;
    if (c.op == Op::Wait) {
        // The clock starts when the step is first reached, not when the script was loaded. With a
        // limit of 0.5 reached at 2.0 s, the step returns false until 2.5 s; -1 then marks the
        // timer free for the next waiting step.
        if (waitingSince_ < 0) waitingSince_ = now.time;
        if (now.time + kTimeSlack < waitingSince_ + c.limit) return false;
        waitingSince_ = -1;
        return true;
    }
    if (c.op != Op::Click && c.op != Op::UntilScene && c.op != Op::UntilActive) {
        apply(c);
        return true;
    }
    const std::string what = c.op == Op::Click ? "click " + c.name
                             : c.op == Op::UntilScene ? "until scene " + c.name
                                                      : "until active " + c.name;
    if (!host_) {
        failStep(step, what + ": needs the game's UI");
        return false;
    }
    if (c.op == Op::Click) {
        const auto at = host_->screenPoint(c.name);
        if (!at) {
            // A missing widget fails at once instead of being retried, so a script has to wait for
            // it with an until step first.
            failStep(step, what + ": no such widget on screen");
            return false;
        }
        setMousePosition(*at);
        return true;
    }
    const bool met = c.op == Op::UntilScene ? host_->sceneActive(c.name) : host_->objectActive(c.name);
    // The condition is tested before the timeout, so one that comes true in the very sample where
    // time runs out still counts.
    if (met) {
        waitingSince_ = -1;
        return true;
    }
    if (waitingSince_ < 0) waitingSince_ = now.time;
    // A negative limit means no timeout: the step waits as long as it takes.
    if (c.limit >= 0 && now.time - waitingSince_ > c.limit + kTimeSlack) {
        char limit[32];
        std::snprintf(limit, sizeof limit, "%g", c.limit);
        failStep(step, what + ": not reached within " + limit + " s");
    }
    // A timed-out step also returns false, so next_ stays on it and finished() does not report a
    // failed script as done.
    return false;
}

} // namespace vexa
