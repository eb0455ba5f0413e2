/*
 * Hands out pad numbers and keeps the state of each numbered pad. Slots are never removed, so a
 * number stays valid as an index after its pad leaves.
 */
#include "platform/input/pad_slots.h"

namespace vexa {

// Tries a free slot with the same GUID, then an unused gap, then a new slot at the end. Whichever
// is picked is free, so connectAt() succeeds.
int PadSlots::connect(const std::string& name, const std::string& guid) {
    int number = 0;
    for (size_t i = 0; i < slots_.size() && number == 0; ++i)
        if (!slots_[i].connected && slots_[i].guid == guid) number = static_cast<int>(i) + 1;
    for (size_t i = 0; i < slots_.size() && number == 0; ++i) // a gap no pad ever used
        if (!slots_[i].connected && slots_[i].guid.empty()) number = static_cast<int>(i) + 1;
    if (number == 0) number = static_cast<int>(slots_.size()) + 1;
    connectAt(number, name, guid);
    return number;
}

bool PadSlots::connectAt(int number, const std::string& name, const std::string& guid) {
    if (number < 1) return false;
    // Growing can leave gaps, as when pad 3 comes first, and it invalidates pointers from find().
    if (static_cast<int>(slots_.size()) < number) slots_.resize(number);
    RawPad& pad = slots_[number - 1];
    if (pad.connected) return false;
    pad = RawPad{};
    pad.connected = true;
    pad.name = name;
    pad.guid = guid;
    return true;
}

void PadSlots::disconnect(int number) {
    RawPad* pad = find(number);
    if (!pad) return;
    // Name and GUID stay, which is what reserves the number.
    pad->connected = false;
    pad->axes = {};
    pad->buttons = {};
}

RawPad* PadSlots::find(int number) {
    if (number < 1 || number > static_cast<int>(slots_.size())) return nullptr;
    return &slots_[number - 1];
}

int PadSlots::connectedCount() const {
    int n = 0;
    for (const RawPad& pad : slots_) n += pad.connected ? 1 : 0;
    return n;
}

void PadSlots::mergeInto(RawInputState& state) const {
    for (size_t i = 0; i < slots_.size(); ++i) state.mergePad(static_cast<int>(i) + 1, slots_[i]);
}

} // namespace vexa
