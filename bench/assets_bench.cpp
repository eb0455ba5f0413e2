// Loading large scene files and taking them down again: the time per megabyte stays flat as
// files grow (1 MB and 10 MB), and the time per child as one parent loses many children.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/assets/asset_store.h"
#include "platform/assets/asset_test_types.h"
#include "platform/assets/json_read.h"
#include "platform/assets/scene_file.h"
#include "platform/core/engine.h"

using namespace vexa;

namespace {

// Objects with a child each, a pose, and references by name and by path to earlier objects,
// until the text is about `bytes` long.
std::string sceneText(size_t bytes) {
    std::string text = R"({"objects": [)";
    for (int i = 0; text.size() < bytes; ++i) {
        const std::string name = "Object_" + std::to_string(i);
        const std::string before = "Object_" + std::to_string(i > 0 ? i - 1 : 0);
        if (i > 0) text += ",\n";
        text += R"({"name": ")" + name + R"(", "tag": "Item", "position": [)" + std::to_string(i % 97) + R"(, 0, 1.5],)" +
                R"( "rotation": [0, 90, 0], "components": [{"type": "Probe", "count": )" + std::to_string(i) +
                R"(, "label": "item", "target": ")" + before + R"(", "anchor": ")" + before + R"(/Child"}],)" +
                R"( "children": [{"name": "Child", "position": [0, 1, 0]}]})";
    }
    return text + "]}";
}

void BM_LoadSceneFile(benchmark::State& state) {
    test::registerTestTypes();
    const std::string text = sceneText(static_cast<size_t>(state.range(0)) << 20);
    for (auto _ : state) {
        auto engine = std::make_unique<Engine>();
        engine->log().setEcho(false);
        auto& store = engine->addModule(std::make_unique<AssetStore>("."));
        readSceneJson(store, engine->activeScene(), parseJsonText(text, "big.json"), "big.json");
        benchmark::DoNotOptimize(engine->activeScene().objects().size());
        state.PauseTiming();  // the load only; taking the scene down is not part of it
        engine.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_LoadSceneFile)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1);

// Unloading the loaded scene (every object's callbacks, then the lists), the load untimed.
void BM_TearDownScene(benchmark::State& state) {
    test::registerTestTypes();
    const std::string text = sceneText(static_cast<size_t>(state.range(0)) << 20);
    size_t objects = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        engine->log().setEcho(false);
        auto& store = engine->addModule(std::make_unique<AssetStore>("."));
        readSceneJson(store, engine->activeScene(), parseJsonText(text, "big.json"), "big.json");
        objects = engine->activeScene().objects().size();
        state.ResumeTiming();
        engine->replaceActiveScene("Empty", -1);
        benchmark::DoNotOptimize(engine->activeScene().objects().size());
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.counters["objects"] = static_cast<double>(objects);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(text.size()));
}
BENCHMARK(BM_TearDownScene)->Arg(1)->Arg(10)->Unit(benchmark::kMillisecond)->Iterations(1);

// Destroying every other child of one parent that stays, in one batch (the children made
// untimed): the time per child stays flat from 10 000 to 100 000 children.
void BM_TearDownChildrenOfOneParent(benchmark::State& state) {
    const auto count = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<Engine>();
        GameObject& parent = engine->createObject("Parent");
        std::vector<GameObject*> kids;
        kids.reserve(count);
        for (size_t i = 0; i < count; ++i) {
            kids.push_back(&engine->createObject("Kid"));
            kids.back()->transform().setParent(&parent.transform());
        }
        state.ResumeTiming();
        for (size_t i = 0; i < count; i += 2) engine->destroy(*kids[i]);
        engine->runFrames(1);
        benchmark::DoNotOptimize(parent.transform().childCount());
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(count / 2));
}
BENCHMARK(BM_TearDownChildrenOfOneParent)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
