#pragma once

#include "platform/input/raw_input_state.h"

#include <vector>

namespace vexa {

// Keys fed by press and release events between two samples. A key pressed and
// released before the next sample still reads held in that sample (and up in
// the one after), so a quick tap is never lost.
class KeyLatch {
public:
    void press(KeyCode key);
    void release(KeyCode key);
    void releaseAll();
    bool held(KeyCode key) const;
    KeySet sample(); // the keys to report now; deferred releases happen after it

private:
    KeySet down_;
    KeySet pressedSinceSample_;
    KeySet releaseAfterSample_;
};

// Fingers fed by down / move / up events, with the same rule for quick taps.
class TouchLatch {
public:
    void down(int fingerId, Vector2 position);
    void move(int fingerId, Vector2 position);
    void up(int fingerId);
    void clear();
    bool holds(int fingerId) const; // also a finger lifted since the last sample
    std::vector<RawTouch> sample();

private:
    struct Finger {
        RawTouch touch;
        bool downSinceSample = false;
        bool upAfterSample = false;
    };
    Finger* find(int fingerId);
    std::vector<Finger> fingers_;
};

} // namespace vexa
