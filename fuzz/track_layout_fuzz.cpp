// Track layouts from arbitrary bytes: a DataFileError is the only fine failure.
#include "fuzz/fuzz_assets.h"
#include "platform/track/track_layout.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto file = vexa_fuzz::writeInput(data, size);
    try {
        (void)vexa::loadTrackLayout(file);
    } catch (const vexa::DataFileError&) {
    }
    return 0;
}
