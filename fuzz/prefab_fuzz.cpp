// Prefab files from arbitrary bytes, read with the game's components: a DataFileError is the
// only fine failure; any other exception, a crash or a leak is a fault.
#include "fuzz/fuzz_assets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return vexa_fuzz::readWithAssets(data, size, [](vexa::AssetStore& store) { (void)store.loadPrefab("fuzz.json"); });
}
