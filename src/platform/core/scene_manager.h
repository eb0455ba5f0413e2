#pragma once
#include <atomic>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vexa {

class Engine;
class Scene;

struct BuildEntry {
    std::string name;
    std::string path;  // scene file
};

// A background load: progress rises while its files are read (on a worker, when the manager has
// a prefetcher) and stops at exactly 0.9 while activation is held.
struct AsyncLoad {
    float progress = 0;
    bool allowSceneActivation = true;
    bool isDone = false;
    std::string sceneName;
};

// Fills a new scene with its objects; made by the scene preparer from a build entry.
using SceneBuilder = std::function<void(Scene&)>;
using ScenePreparer = std::function<SceneBuilder(const BuildEntry&)>;
// The pure part of a background load, run on a worker thread before the preparer: reading and
// parsing the scene's files so that the main thread finds them ready. It says how much of its
// work is done (0..1) through `done`, and must not touch the scene graph. Errors are left for
// the preparer, which meets them again on the main thread and reports them there.
using ScenePrefetcher = std::function<void(const BuildEntry&, const std::function<void(float)>& done)>;

// The build list and scene switching. Switches happen at the end of the frame.
class SceneManager {
public:
    explicit SceneManager(Engine& engine) : engine_(engine) {}

    void setBuildList(std::vector<BuildEntry> entries) { build_ = std::move(entries); }
    const std::vector<BuildEntry>& buildList() const { return build_; }
    void setPreparer(ScenePreparer p) { preparer_ = std::move(p); }
    // Background loads run it first, off the main thread; their progress follows its reports.
    void setPrefetcher(ScenePrefetcher p) { prefetcher_ = std::move(p); }
    // True (the default): a frame that starts the worker also waits for it, so runs with a set
    // frame time load in the same frames every time. A player's window turns it off, so the
    // loading page keeps drawing while the worker reads.
    void setWaitForWorker(bool wait) { waitForWorker_ = wait; }
    // Waits for every worker still reading (before the modules they use go).
    void finishBackgroundWork();
    int buildIndexOf(std::string_view name) const;  // -1 when not in the list

    // Replace the current scene at the end of the frame. Unknown names are refused with a log line.
    bool loadScene(std::string_view name);
    bool loadScene(int buildIndex);
    std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex);
    // Builds a scene from a preparer at once, replacing the current one (start-up, tools, tests).
    void loadNow(const BuildEntry& entry, int buildIndex = -1);

    std::string activeSceneName() const;
    bool switchPending() const { return pending_.has_value() || !async_.empty(); }
    // The progress of the oldest background load in flight, or nullopt when there is none.
    std::optional<float> backgroundProgress() const {
        if (async_.empty()) return std::nullopt;
        return async_.front().async->progress;
    }

    // Called by the engine at the end of the frame.
    void applyPending();

private:
    struct Pending {
        int index;
        std::shared_ptr<AsyncLoad> async;
        SceneBuilder builder;
        bool prepared = false;
        std::future<void> work;  // the prefetcher's run
        std::shared_ptr<std::atomic<float>> done;
    };
    // Starts or follows the prefetch of a background load; true once it is over (or there is none).
    bool prefetched(Pending& p);
    void activate(Pending& p);
    bool prepare(Pending& p);

    Engine& engine_;
    std::vector<BuildEntry> build_;
    ScenePreparer preparer_;
    ScenePrefetcher prefetcher_;
    bool waitForWorker_ = true;
    std::optional<Pending> pending_;
    std::vector<Pending> async_;
};

} // namespace vexa
