/*
 * Grows, merges and clears the input record that devices write into; pad slots appear on demand
 * under 1-based numbers, and growing them can invalidate references returned earlier.
 */
#include "platform/input/raw_input_state.h"

#include <cassert>
#include <cmath>

namespace vexa {

RawPad& RawInputState::pad(int number) {
    assert(number >= 1);
    if (static_cast<int>(pads.size()) < number) pads.resize(number);
    return pads[number - 1];
}

void RawInputState::mergePad(int number, const RawPad& from) {
    RawPad& to = pad(number);
    if (!to.connected) {
        // A disconnected pad is copied only into a slot without a GUID, so it cannot replace an
        // identity already remembered there.
        if (from.connected || to.guid.empty()) to = from;
        return;
    }
    if (!from.connected) return;
    for (int a = 0; a < kPadAxes; ++a)
        if (std::fabs(from.axes[a]) > std::fabs(to.axes[a])) to.axes[a] = from.axes[a];
    for (int b = 0; b < kPadButtons; ++b) to.buttons[b] = to.buttons[b] || from.buttons[b];
}

const RawPad* RawInputState::findPad(int number) const {
    if (number < 1 || number > static_cast<int>(pads.size())) return nullptr;
    return &pads[number - 1];
}

void RawInputState::clear() {
    keys.reset();
    pads.clear();
    mousePosition = {};
    scroll = {};
    touches.clear();
    text.clear();
}

} // namespace vexa
