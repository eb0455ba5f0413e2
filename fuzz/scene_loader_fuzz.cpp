// Scene files from arbitrary bytes: a DataFileError is the only fine answer; anything else
// escaping, a crash or a leak is a fault.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/assets/asset_store.h"
#include "platform/assets/asset_test_types.h"
#include "platform/assets/data_file_error.h"
#include "platform/assets/json_read.h"
#include "platform/assets/scene_file.h"
#include "platform/core/engine.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool registered = [] {
        vexa::test::registerTestTypes();
        return true;
    }();
    (void)registered;

    nlohmann::json j;
    try {
        j = vexa::parseJsonText(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
    } catch (const vexa::DataFileError&) {
        return 0;
    }
    vexa::Engine engine;
    engine.log().setEcho(false);
    // The test fixtures give inputs prefabs, templates and data assets to name.
    auto& store = engine.addModule(std::make_unique<vexa::AssetStore>(VEXA_FUZZ_ASSETS));
    try {
        vexa::readSceneJson(store, engine.activeScene(), j, "fuzz.json");
        engine.runFrames(2);  // wakes, starts (spawners instantiate) and a frame of callbacks
    } catch (const vexa::DataFileError&) {
    }
    return 0;
}
