// Data assets (the game's tables and inventories) from arbitrary bytes: a DataFileError is
// the only fine failure.
#include "fuzz/fuzz_assets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return vexa_fuzz::readWithAssets(data, size, [](vexa::AssetStore& store) { (void)store.loadAsset("fuzz.json"); });
}
