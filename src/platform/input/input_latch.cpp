/*
 * Collects key and finger events between samples so that a tap shorter than the interval still
 * shows once. A release that follows a press within the interval is only marked, and sample()
 * carries it out after copying the state. sample() also starts the next interval, so a second call
 * in a row no longer reports those taps.
 */
#include "platform/input/input_latch.h"

#include <algorithm>

namespace vexa {
namespace {

// Keys outside this range are ignored by press and release and read as not held.
bool inRange(KeyCode key) { return toInt(key) > 0 && toInt(key) < kKeyCodeLimit; }

} // namespace

void KeyLatch::press(KeyCode key) {
    if (!inRange(key)) return;
    down_.set(toInt(key));
    pressedSinceSample_.set(toInt(key));
    // Press, release, press within one interval must leave the key held afterwards, so the new
    // press cancels the deferred release.
    releaseAfterSample_.reset(toInt(key));
}

void KeyLatch::release(KeyCode key) {
    if (!inRange(key)) return;
    if (pressedSinceSample_.test(toInt(key)))
        releaseAfterSample_.set(toInt(key));
    else
        down_.reset(toInt(key));
}

void KeyLatch::releaseAll() {
    // Keys pressed since the last sample stay down for the next one; the others go up at once.
    releaseAfterSample_ |= down_ & pressedSinceSample_;
    down_ &= pressedSinceSample_;
}

bool KeyLatch::held(KeyCode key) const { return inRange(key) && down_.test(toInt(key)); }

KeySet KeyLatch::sample() {
    const KeySet now = down_;
    down_ &= ~releaseAfterSample_;
    pressedSinceSample_.reset();
    releaseAfterSample_.reset();
    return now;
}

TouchLatch::Finger* TouchLatch::find(int fingerId) {
    const auto it = std::find_if(fingers_.begin(), fingers_.end(),
                                 [fingerId](const Finger& f) { return f.touch.fingerId == fingerId; });
    return it == fingers_.end() ? nullptr : &*it;
}

void TouchLatch::down(int fingerId, Vector2 position) {
    Finger* f = find(fingerId);
    // A repeated down for a known finger restarts its entry, keeping ids unique.
    if (!f) f = &fingers_.emplace_back();
    *f = Finger{{fingerId, position}, true, false};
}

void TouchLatch::move(int fingerId, Vector2 position) {
    if (Finger* f = find(fingerId)) f->touch.position = position;
}

void TouchLatch::up(int fingerId) {
    Finger* f = find(fingerId);
    if (!f) return;
    if (f->downSinceSample)
        f->upAfterSample = true;
    else
        fingers_.erase(fingers_.begin() + (f - fingers_.data()));
}

void TouchLatch::clear() { fingers_.clear(); }

bool TouchLatch::holds(int fingerId) const {
    return std::any_of(fingers_.begin(), fingers_.end(),
                       [fingerId](const Finger& f) { return f.touch.fingerId == fingerId; });
}

std::vector<RawTouch> TouchLatch::sample() {
    std::vector<RawTouch> now;
    now.reserve(fingers_.size());
    for (const Finger& f : fingers_) now.push_back(f.touch);
    std::erase_if(fingers_, [](const Finger& f) { return f.upAfterSample; });
    for (Finger& f : fingers_) f.downSinceSample = false;
    return now;
}

} // namespace vexa
