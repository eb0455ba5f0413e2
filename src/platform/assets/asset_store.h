#pragma once
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <typeindex>

#include <nlohmann/json_fwd.hpp>

#include "platform/assets/json_read.h"
#include "platform/core/engine_module.h"

namespace vexa {

class DataAsset;
class Engine;
class GameObject;
class Scene;

// An object tree kept dormant (no callbacks) as a template for instantiating.
struct Prefab {
    std::string name;
    GameObject* root = nullptr;
};

// Builds objects into a scene from what a scene file names under a key of its own (for
// "track", a layout file). skipNames: the objects the scene file makes itself, left out.
using SceneGenerator =
    std::function<void(Scene& scene, const std::string& value, const std::set<std::string>& skipNames)>;

// Loads and caches data assets and prefabs under the assets folder.
class AssetStore : public EngineModule {
public:
    explicit AssetStore(std::filesystem::path root);
    ~AssetStore() override;

    void attach(Engine& engine) override;
    void shutdown() override;

    const std::filesystem::path& root() const { return root_; }
    std::filesystem::path resolve(std::string_view file) const;  // relative names live under the root
    nlohmann::json readJson(std::string_view file) const;        // throws DataFileError
    // A file a background load read and parsed ahead on its worker: the next readJson of that
    // name takes it instead of reading the file again (once). Safe from any thread.
    void keepPrefetched(const std::string& file, nlohmann::json parsed);
    void dropPrefetched();

    // Data assets are cached by file (the same file is one shared object).
    std::shared_ptr<DataAsset> loadAsset(std::string_view file);  // of any registered type
    std::shared_ptr<DataAsset> loadAsset(std::string_view file, std::type_index expected);
    template <class T> std::shared_ptr<T> loadAsset(std::string_view file) {
        return std::static_pointer_cast<T>(loadAsset(file, typeid(T)));
    }
    std::shared_ptr<const Prefab> loadPrefab(std::string_view file);
    // A prefab built by code: fill the returned dormant root, it is then found by name.
    GameObject& createPrefab(const std::string& name);
    std::shared_ptr<const Prefab> prefab(std::string_view name) const;
    // Drops what was cached from `file`, so the next load reads it again; a prefab's dormant
    // objects go at the end of the frame. Whatever else it loaded stays cached.
    void evict(std::string_view file);

    Scene& dormantScene() { return *dormant_; }
    Engine& engine() const { return *engine_; }

    // What builds a scene file's key (one generator per key; a later one replaces it).
    void addSceneGenerator(std::string key, SceneGenerator generator);
    const SceneGenerator* sceneGenerator(std::string_view key) const;  // nullptr when none
    // Work for a scene file's key that a background load can do on its worker before the
    // generator runs (reading and parsing what the value names). Must not touch any scene.
    using ScenePrefetch = std::function<void(const std::string& value)>;
    void addScenePrefetch(std::string key, ScenePrefetch prefetch);
    const ScenePrefetch* scenePrefetch(std::string_view key) const;  // nullptr when none

    // Layer names in files become numbers through this.
    void setLayerResolver(std::function<int(std::string_view)> r) { layerResolver_ = std::move(r); }
    int layerByName(std::string_view name) const { return layerResolver_ ? layerResolver_(name) : -1; }

private:
    std::filesystem::path root_;
    Engine* engine_ = nullptr;
    std::unique_ptr<Scene> dormant_;
    std::map<std::string, std::shared_ptr<DataAsset>, std::less<>> assets_;
    std::map<std::string, std::shared_ptr<const Prefab>, std::less<>> prefabs_;
    std::map<std::string, int, std::less<>> loading_;  // files being read, to catch cycles
    std::function<int(std::string_view)> layerResolver_;
    std::map<std::string, SceneGenerator, std::less<>> generators_;
    std::map<std::string, ScenePrefetch, std::less<>> prefetches_;
    mutable std::mutex prefetchedLock_;
    mutable std::map<std::string, std::unique_ptr<nlohmann::json>, std::less<>> prefetched_;
};

} // namespace vexa
