/*
 * Prints the pads SDL reports, using a temporary device of its own that lives only for the call.
 */
#include "platform/input/pad_list.h"

#include "platform/input/raw_input_state.h"
#include "platform/input/sdl_input_device.h"

#include <ostream>
#include <sstream>
#include <thread>

namespace vexa {

void listPads(std::ostream& out, std::chrono::milliseconds wait) {
    SdlInputDevice device; // its notes (unreadable mapping file, ...) go to stderr
    if (!device.padsAvailable()) {
        out << "no pads connected (" << device.failure() << ")\n";
        return;
    }
    // Some pads (Bluetooth, HID) are reported a moment after the subsystem starts.
    const auto step = std::chrono::milliseconds(20);
    // The samples are thrown away; the device is polled only so that late pads get into its list.
    RawInputState scratch;
    // With the default 300 ms this polls 15 times, 20 ms apart. A wait of zero skips polling and
    // lists what the device already knows.
    for (auto waited = std::chrono::milliseconds(0); waited < wait; waited += step) {
        device.sample(scratch, {});
        std::this_thread::sleep_for(step);
    }
    int shown = 0;
    for (const SdlPadInfo& pad : device.pads()) {
        if (!pad.connected) continue;
        // A number of 0 or less marks a pad without a mapping.
        if (pad.number > 0) out << pad.number << ' ' << pad.guid << ' ' << pad.name << '\n';
        else out << "- " << pad.guid << ' ' << pad.name << " (no controller mapping)\n";
        ++shown;
    }
    if (shown == 0) out << "no pads connected\n";
}

std::string describePads(std::chrono::milliseconds wait) {
    std::ostringstream out;
    listPads(out, wait);
    return out.str();
}

} // namespace vexa
