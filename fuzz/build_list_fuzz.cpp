// Build lists from arbitrary bytes: a DataFileError is the only fine failure. Reading the list
// needs only the store's folder, so one store serves every input.
#include "fuzz/fuzz_assets.h"
#include "platform/assets/scene_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static vexa::AssetStore store(vexa_fuzz::assetsFolder());
    vexa_fuzz::writeInput(data, size);
    try {
        (void)vexa::loadBuildList(store, "fuzz.json");
    } catch (const vexa::DataFileError&) {
    }
    return 0;
}
