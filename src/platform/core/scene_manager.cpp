/*
 * Load requests are queued and carried out by applyPending(). A plain load has a single slot and
 * is prepared and activated in one call. Background loads wait in a list and pass through
 * prefetch, preparation and activation, with activation in a later call than preparation. The
 * preparer and the builder run on the calling thread; only the prefetcher runs on a worker.
 */
#include "platform/core/scene_manager.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

#include "platform/core/engine.h"

namespace vexa {

int SceneManager::buildIndexOf(std::string_view name) const {
    for (size_t i = 0; i < build_.size(); ++i)
        if (build_[i].name == name) return static_cast<int>(i);
    return -1;
}

bool SceneManager::loadScene(std::string_view name) {
    const int i = buildIndexOf(name);
    if (i < 0) {
        engine_.log().warn("Scene '" + std::string(name) + "' is not in the build list");
        return false;
    }
    return loadScene(i);
}

bool SceneManager::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
        engine_.log().warn("Scene index " + std::to_string(buildIndex) + " is not in the build list");
        return false;
    }
    // A second plain request before the switch replaces the first.
    pending_ = Pending{buildIndex, nullptr, {}, false, {}, nullptr};
    return true;
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(std::string_view name) {
    const int i = buildIndexOf(name);
    if (i < 0) {
        engine_.log().warn("Scene '" + std::string(name) + "' is not in the build list");
        return nullptr;
    }
    return loadSceneAsync(i);
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(build_.size())) {
        engine_.log().warn("Scene index " + std::to_string(buildIndex) + " is not in the build list");
        return nullptr;
    }
    auto op = std::make_shared<AsyncLoad>();
    op->sceneName = build_[static_cast<size_t>(buildIndex)].name;
    async_.push_back(Pending{buildIndex, op, {}, false, {}, nullptr});
    return op;
}

void SceneManager::loadNow(const BuildEntry& entry, int buildIndex) {
    if (!preparer_) throw std::runtime_error("no scene loader installed");
    // Prepare before replacing the scene: if the preparer throws, the current scene is still in
    // place.
    SceneBuilder b = preparer_(entry);
    Scene& s = engine_.replaceActiveScene(entry.name, buildIndex);
    if (b) b(s);
}

std::string SceneManager::activeSceneName() const { return engine_.activeScene().name(); }

bool SceneManager::prepare(Pending& p) {
    if (p.prepared) return true;
    if (!preparer_) throw std::runtime_error("no scene loader installed");
    p.builder = preparer_(build_[static_cast<size_t>(p.index)]);
    p.prepared = true;
    return true;
}

void SceneManager::activate(Pending& p) {
    prepare(p);
    const BuildEntry& e = build_[static_cast<size_t>(p.index)];
    Scene& s = engine_.replaceActiveScene(e.name, p.index);
    if (p.builder) p.builder(s);
    if (p.async) {
        p.async->progress = 1;
        p.async->isDone = true;
    }
}

void SceneManager::finishBackgroundWork() {
    // wait() leaves the future valid, so prefetched() can still collect it later.
    for (auto& p : async_)
        if (p.work.valid()) p.work.wait();
}

bool SceneManager::prefetched(Pending& p) {
    if (!prefetcher_ || p.prepared) return true;
    if (!p.done) {
        p.done = std::make_shared<std::atomic<float>>(0.0f);
        // The worker gets its own copies of the function, the entry and the shared counter,
        // because the Pending may move within async_ while it runs.
        p.work = std::async(std::launch::async, [f = prefetcher_, entry = build_[static_cast<size_t>(p.index)],
                                                 done = p.done] {
            try {
                f(entry, [&done](float x) { done->store(std::clamp(x, 0.0f, 1.0f)); });
            } catch (...) {
                // The preparer meets the same fault on the main thread and reports it.
            }
        });
        if (!waitForWorker_) return false;
        p.work.wait();
    }
    // A worker at 0.5 shows as 0.45, and one at 1.0 that has not returned yet as 0.89. The future
    // is no longer valid if an earlier call took it and prepare() then threw; in that case go
    // straight on to preparing again.
    if (p.work.valid() && p.work.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
        // Below 0.9, which means ready and held.
        p.async->progress = std::min(0.9f * p.done->load(), 0.89f);
        return false;
    }
    if (p.work.valid()) p.work.get();
    return true;
}

void SceneManager::applyPending() {
    // A plain load wins over background loads still in flight.
    if (pending_) {
        Pending p = std::move(*pending_);
        // Empty the slot before activating, so that a load requested while the new scene is built
        // is kept for the next call.
        pending_.reset();
        // Handles of dropped background loads keep isDone false, so a caller must not count on
        // each load finishing.
        for (auto& a : async_) a.async->isDone = false;
        finishBackgroundWork();
        async_.clear();
        activate(p);
        return;
    }
    for (size_t i = 0; i < async_.size(); ++i) {
        Pending& p = async_[i];
        if (!p.prepared) {
            // Reading and parsing happens on a worker (or in the frame after the request); the
            // preparer then runs on the main thread and activation waits for the next frame.
            if (!prefetched(p)) continue;
            prepare(p);
            p.async->progress = 0.9f;
            continue;
        }
        // A held load is passed over, so a later one in the list can activate before it.
        if (p.async->allowSceneActivation) {
            Pending done = std::move(p);
            // Take the entry out first: the builder may queue another load, and growing async_
            // would invalidate p. At most one scene is activated per call.
            async_.erase(async_.begin() + static_cast<long>(i));
            activate(done);
            return;
        }
    }
}

} // namespace vexa
