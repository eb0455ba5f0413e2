// Build lists from arbitrary bytes: a DataFileError is the only fine failure.
#include "fuzz/fuzz_assets.h"
#include "platform/assets/scene_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return vexa_fuzz::readWithAssets(data, size,
                                     [](vexa::AssetStore& store) { (void)vexa::loadBuildList(store, "fuzz.json"); });
}
