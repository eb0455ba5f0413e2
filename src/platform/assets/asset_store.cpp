/*
 * Turns JSON files into shared data assets and dormant prefab trees, keeping one cached copy per
 * normalised name. A load looks in its cache, then in the names being read to catch cycles, then
 * takes the document from readJson, which uses up a prefetched one before going to disk. A result
 * is cached after reading succeeds, so a failed load can be tried again. attach must come before
 * createPrefab, which needs the engine and the dormant scene. The mutex covers the prefetched
 * documents alone; the other maps have no lock of their own.
 */
#include "platform/assets/asset_store.h"

#include <cstdlib>

#include <nlohmann/json.hpp>

#include "platform/assets/component_registry.h"
#include "platform/assets/data_file_error.h"
#include "platform/assets/scene_file.h"
#include "platform/core/engine.h"

namespace vexa {

namespace fs = std::filesystem;

AssetStore::AssetStore(fs::path root) : root_(std::move(root)) {}
// Defined here because the header only forward-declares Scene, and unique_ptr needs the complete
// type to delete it.
AssetStore::~AssetStore() = default;

void AssetStore::attach(Engine& engine) {
    engine_ = &engine;
    dormant_ = std::make_unique<Scene>(engine, "Assets", -1);
}

void AssetStore::addSceneGenerator(std::string key, SceneGenerator generator) {
    generators_[std::move(key)] = std::move(generator);
}

// A key registered with an empty function counts as having no generator, so a non-null result can
// be called.
const SceneGenerator* AssetStore::sceneGenerator(std::string_view key) const {
    const auto it = generators_.find(key);
    return it == generators_.end() || !it->second ? nullptr : &it->second;
}

void AssetStore::shutdown() {
    // Prefabs hold bare pointers to their roots, so the cache is emptied before the scene that
    // createPrefab builds them in.
    prefabs_.clear();
    assets_.clear();
    dormant_.reset();
}

// One cache entry per file however it is spelled ("./a//b.json" is "a/b.json").
static std::string cacheKey(std::string_view file) { return fs::path(file).lexically_normal().generic_string(); }

fs::path AssetStore::resolve(std::string_view file) const {
    fs::path p(file);
    if (p.is_absolute()) return p;
    return root_ / p;
}

// The lookup uses the name exactly as given. The loaders ask with a cacheKey name, so a document
// kept as "./a.json" is not found when they ask for "a.json". The lock ends with the inner block,
// so no thread waits on it during a disk read.
nlohmann::json AssetStore::readJson(std::string_view file) const {
    {
        std::lock_guard<std::mutex> guard(prefetchedLock_);
        if (auto it = prefetched_.find(file); it != prefetched_.end()) {
            nlohmann::json j = std::move(*it->second);
            prefetched_.erase(it);
            return j;
        }
    }
    return readJsonFile(resolve(file), std::string(file));
}

void AssetStore::keepPrefetched(const std::string& file, nlohmann::json parsed) {
    std::lock_guard<std::mutex> guard(prefetchedLock_);
    prefetched_[file] = std::make_unique<nlohmann::json>(std::move(parsed));
}

void AssetStore::dropPrefetched() {
    std::lock_guard<std::mutex> guard(prefetchedLock_);
    prefetched_.clear();
}

void AssetStore::addScenePrefetch(std::string key, ScenePrefetch prefetch) { prefetches_[std::move(key)] = std::move(prefetch); }

const AssetStore::ScenePrefetch* AssetStore::scenePrefetch(std::string_view key) const {
    auto it = prefetches_.find(key);
    return it == prefetches_.end() ? nullptr : &it->second;
}

// The match is exact: a class derived from the expected one is refused too. The asset stays cached
// after a mismatch, since the untyped load has already finished.
std::shared_ptr<DataAsset> AssetStore::loadAsset(std::string_view file, std::type_index expected) {
    auto asset = loadAsset(file);
    const DataAsset& loaded = *asset;
    if (std::type_index(typeid(loaded)) != expected) {
        const TypeEntry* want = ComponentRegistry::global().byType(expected);
        const TypeEntry* got = ComponentRegistry::global().byType(typeid(loaded));
        throw DataFileError(cacheKey(file), "/type",
                            std::string("a ") + (want ? want->name : "different") + " data asset, got a " +
                                (got ? got->name : "different type"));
    }
    return asset;
}

std::shared_ptr<DataAsset> AssetStore::loadAsset(std::string_view file) {
    const std::string name = cacheKey(file);
    if (auto it = assets_.find(name); it != assets_.end()) return it->second;
    // If a.json names b.json and b.json names a.json, the second request for a.json finds its mark
    // and throws here instead of recursing without end.
    if (loading_.count(name)) throw DataFileError(name, "/", "no data asset that refers back to itself");
    const nlohmann::json j = readJson(name);
    ReadContext ctx;
    ctx.file = name;
    ctx.assets = this;
    // A data asset has no objects around it, so a non-null object path in one ends as a field
    // error.
    ctx.findObject = [](const std::string&) -> GameObject* { return nullptr; };
    if (!j.is_object()) throwFieldError(ctx, "", "an object with a \"type\"");
    auto t = j.find("type");
    if (t == j.end() || !t->is_string()) throwFieldError(ctx, "/type", "the data asset's type name");
    const TypeEntry* entry = ComponentRegistry::global().byName(t->get<std::string>());
    if (!entry || !entry->createAsset)
        throwFieldError(ctx, "/type", "a known data asset type (no type '" + t->get<std::string>() + "')");
    loading_[name] = 1;
    std::shared_ptr<DataAsset> asset;
    try {
        asset = entry->createAsset();
        asset->assetName = name;
        entry->read(asset.get(), j, ctx, "");
        // Deferred steps run once all fields are read, while the asset and ctx that they point
        // into still exist.
        for (auto& d : ctx.deferred) d();
    } catch (const nlohmann::json::exception& e) {
        loading_.erase(name);
        throw jsonLibraryFault(name, e);
    } catch (...) {
        // The mark must go on failure as well, or a later try would be reported as a cycle.
        loading_.erase(name);
        throw;
    }
    loading_.erase(name);
    assets_[name] = asset;
    return asset;
}

std::shared_ptr<const Prefab> AssetStore::loadPrefab(std::string_view file) {
    // Trying the name as given first also finds prefabs made by createPrefab, which stores its
    // name without normalising it.
    if (auto it = prefabs_.find(file); it != prefabs_.end()) return it->second;
    const std::string name = cacheKey(file);
    if (auto it = prefabs_.find(name); it != prefabs_.end()) return it->second;
    if (loading_.count(name)) throw DataFileError(name, "/", "no prefab that contains itself");
    loading_[name] = 1;
    std::shared_ptr<Prefab> prefab;
    try {
        const nlohmann::json j = readJson(name);
        prefab = std::make_shared<Prefab>();
        prefab->name = name;
        prefab->root = &readPrefabObject(*this, j, name);
    } catch (...) {
        loading_.erase(name);
        throw;
    }
    loading_.erase(name);
    prefabs_[name] = prefab;
    return prefab;
}

GameObject& AssetStore::createPrefab(const std::string& name) {
    auto prefab = std::make_shared<Prefab>();
    prefab->name = name;
    prefab->root = &engine_->createObjectUnderConstruction(name, *dormant_);
    prefabs_[name] = prefab;
    return *prefab->root;
}

void AssetStore::evict(std::string_view file) {
    const std::string name = cacheKey(file);
    assets_.erase(name);
    if (auto it = prefabs_.find(name); it != prefabs_.end()) {
        // The root goes through the engine while the entry still gives access to it; erasing the
        // entry alone would leave the objects in their scene.
        if (it->second->root) engine_->destroy(*it->second->root);
        prefabs_.erase(it);
    }
}

std::shared_ptr<const Prefab> AssetStore::prefab(std::string_view name) const {
    auto it = prefabs_.find(name);
    return it == prefabs_.end() ? nullptr : it->second;
}

} // namespace vexa
