#pragma once
// An engine with an asset store over tests/data/assets and the test types registered.
#include <stdexcept>
#include <string>
#include <string_view>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "platform/assets/asset_test_types.h"
#include "platform/assets/data_file_error.h"
#include "platform/assets/scene_file.h"

namespace vexa::test {

class AssetsTest : public ::testing::Test {
protected:
    AssetsTest() { registerTestTypes(); }

    Engine engine;
    AssetStore& store = engine.addModule(std::make_unique<AssetStore>(VEXA_TEST_DATA "/assets"));

    Scene& scene() { return engine.activeScene(); }
    void load(std::string_view file) { readSceneFile(store, scene(), file); }
    void loadText(const std::string& text, const std::string& name = "inline.json") {
        readSceneJson(store, scene(), nlohmann::json::parse(text), name);
    }

    // Any object of the active scene by path from a root, active or not.
    GameObject& object(std::string_view path) {
        const size_t slash = path.find('/');
        for (GameObject* r : scene().rootObjects()) {
            if (r->name != path.substr(0, slash)) continue;
            if (slash == std::string_view::npos) return *r;
            if (Transform* t = r->transform().find(path.substr(slash + 1))) return t->gameObject();
        }
        ADD_FAILURE() << "no object '" << path << "'";
        throw std::runtime_error("missing object");
    }
    template <class T> T& component(std::string_view path) {
        T* c = object(path).getComponent<T>();
        if (!c) {
            ADD_FAILURE() << "'" << path << "' has no such component";
            throw std::runtime_error("missing component");
        }
        return *c;
    }
};

// The error a call throws; fails the test when it throws none.
template <class F> DataFileError errorFrom(F&& f) {
    try {
        f();
    } catch (const DataFileError& e) {
        return e;
    }
    ADD_FAILURE() << "no DataFileError";
    return DataFileError("", "", "");
}

} // namespace vexa::test
