#pragma once
// The fuzz targets' view of the shipped content: an assets folder in /tmp whose folders
// are the real ones (linked) and whose "fuzz.json" is the input, so what the input names
// (prefabs, data assets, track layouts) is there to be read.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "game_components.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/data_file_error.h"
#include "platform/core/engine.h"

namespace vexa_fuzz {

inline const std::filesystem::path& assetsFolder() {
    static const std::filesystem::path dir = [] {
        namespace fs = std::filesystem;
        vexa::registerPlatformComponents();
        vexa_game::registerGameComponents();
        const fs::path d = fs::temp_directory_path() / ("vexa_fuzz_" + std::to_string(::getpid()));
        fs::create_directories(d);
        for (const auto& entry : fs::directory_iterator(VEXA_FUZZ_ASSETS)) {
            const fs::path link = d / entry.path().filename();
            if (!fs::exists(fs::symlink_status(link))) fs::create_symlink(entry.path(), link);
        }
        return d;
    }();
    return dir;
}

// Writes the input as the file "fuzz.json" of that folder and returns its path.
inline std::filesystem::path writeInput(const std::uint8_t* data, std::size_t size, const char* name = "fuzz.json") {
    const std::filesystem::path file = assetsFolder() / name;
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                   static_cast<std::streamsize>(size));
    return file;
}

// One engine and asset store for the whole run: what an input names (the 64 car prefabs of a
// car inventory, a track's setting, ...) is read once and stays cached; only "fuzz.json" itself
// is dropped after each input, with the dormant objects it made.
struct CachedAssets {
    vexa::Engine engine;
    vexa::AssetStore* store = nullptr;
    CachedAssets() {
        engine.log().setEcho(false);
        store = &engine.addModule(std::make_unique<vexa::AssetStore>(assetsFolder()));
    }
};

// Writes the input as "fuzz.json" and runs `read` with the cached store on that folder. A
// DataFileError is the only fine failure: anything else escapes to libFuzzer.
template <class Read> int readWithAssets(const std::uint8_t* data, std::size_t size, Read read) {
    static CachedAssets cached;
    writeInput(data, size);
    try {
        read(*cached.store);
    } catch (const vexa::DataFileError&) {
    }
    cached.store->evict("fuzz.json");
    cached.engine.runFrames(1);  // takes down what the input left for the end of the frame
    return 0;
}

} // namespace vexa_fuzz
