#pragma once

#include "platform/input/raw_input_state.h"

#include <string>
#include <vector>

namespace vexa {

// Pad numbers for one device: pads are numbered 1, 2, ... in the order they
// connect. A slot whose pad left stays reserved for that pad's GUID: when a pad
// with that GUID connects again it gets its old number back, while a pad with
// a new GUID takes the next new number.
class PadSlots {
public:
    int connect(const std::string& name, const std::string& guid); // returns the pad number
    // Puts a pad at a chosen number; false when that number is taken by a connected pad.
    bool connectAt(int number, const std::string& name, const std::string& guid);
    void disconnect(int number); // axes and buttons fall back to rest

    RawPad* find(int number); // nullptr when never numbered
    const std::vector<RawPad>& slots() const { return slots_; }
    int connectedCount() const;
    void mergeInto(RawInputState& state) const;

private:
    std::vector<RawPad> slots_; // index = number - 1
};

} // namespace vexa
