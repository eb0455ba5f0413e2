#pragma once
#include <array>
#include <cassert>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/engine_module.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/routine_scheduler.h"
#include "platform/core/scene.h"
#include "platform/core/scene_manager.h"
#include "platform/core/time.h"

namespace vexa {

// The running engine: objects and their callbacks, the frame loop, the
// clock, routines, scenes and the modules (physics, input, audio, ...).
// Nothing here is global, so two engines can run side by side.
class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Log& log() { return log_; }
    Random& random() { return random_; }
    RoutineScheduler& routines() { return routines_; }
    SceneManager& scenes() { return scenes_; }

    // Modules, found by type.
    template <class T> T& addModule(std::unique_ptr<T> module) {
        T& ref = *module;
        modules_.push_back(std::move(module));
        ref.attach(*this);
        ref.sceneCreated(*persistent_);
        ref.sceneCreated(*active_);
        return ref;
    }
    template <class T> T* findModule() const {
        for (const auto& m : modules_)
            if (auto* t = dynamic_cast<T*>(m.get())) return t;
        return nullptr;
    }
    template <class T> T& module() const {
        T* t = findModule<T>();
        assert(t && "engine module missing");
        return *t;
    }

    // Objects. A created object is in the active scene and its components
    // wake at once.
    GameObject& createObject(std::string name = "GameObject");
    GameObject& createObject(std::string name, Scene& scene);
    // For loaders: callbacks of objects created this way wait for finishConstruction.
    GameObject& createObjectUnderConstruction(std::string name, Scene& scene);
    void finishConstruction(GameObject& root);

    void destroy(GameObject& object, float delaySeconds = 0);  // at the end of the frame
    void destroy(Component& component);
    void dontDestroyOnLoad(GameObject& object);

    Scene& activeScene() { return *active_; }
    Scene& persistentScene() { return *persistent_; }
    const Scene& activeScene() const { return *active_; }
    const Scene& persistentScene() const { return *persistent_; }

    // Finding sees active objects only, in the active scene first.
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag) const;
    template <class T> T* findObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        forEachObject([&](GameObject& o) {
            if (found || (!includeInactive && !o.activeInHierarchy())) return;
            found = o.getComponent<T>();
        });
        return found;
    }
    template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        forEachObject([&](GameObject& o) {
            if (!includeInactive && !o.activeInHierarchy()) return;
            o.collect(out); // straight into the one list: no list per object
        });
        return out;
    }

    // One frame of realDelta seconds (wall time; scaled by timeScale).
    void frame(double realDelta);
    // Fixed frame time: every frame lasts this many seconds of game time.
    void setFixedFrameTime(double seconds) { fixedFrameTime_ = seconds; }
    double fixedFrameTime() const { return fixedFrameTime_; }
    void runFrames(int count);  // with the fixed frame time (1/60 s when none is set)

    void quit(int exitCode = 0) {
        quitRequested_ = true;
        exitCode_ = exitCode;
    }
    bool quitRequested() const { return quitRequested_; }
    int exitCode() const { return exitCode_; }
    void shutdown();

    // Used by objects and components.
    void componentAdded(Component& c);
    void componentEnabledChanged(Component& c);
    void objectActivated(GameObject& o);
    void objectDeactivated(GameObject& o);

    // Used by the scene manager.
    Scene& replaceActiveScene(std::string name, int buildIndex);

private:
    void forEachObject(const std::function<void(GameObject&)>& fn) const;
    static bool runsInPass(const Component* c, uint8_t pass);
    template <class Call> void runPass(int pass, Call call);
    void rebuildPassSlots();
    void wake(Component& c);
    void enableCallback(Component& c);
    void disableCallback(Component& c);
    void runStarts();
    void runFixedStep();
    void processDestroys();
    void destroyBatch(const std::vector<GameObject*>& objects);
    bool tearDown(GameObject& root, std::vector<GameObject*>& gone);
    void release(const std::vector<GameObject*>& gone, bool unstartedGone);
    void destroyComponentNow(Component& c);
    void unloadScene(Scene& s);
    void compactBehaviours();
    bool forget(Component& c);

    Time time_;
    Log log_;
    Random random_;
    RoutineScheduler routines_;
    SceneManager scenes_;
    std::vector<std::unique_ptr<EngineModule>> modules_;
    std::unique_ptr<Scene> persistent_;
    std::unique_ptr<Scene> active_;
    std::vector<Component*> behaviours_;      // awake components in wake order
    // Per pass (fixed, frame, late): the slots in behaviours_, ascending, of the components not
    // yet seen to lack that pass's callback. Rebuilt when behaviours_ is compacted and in the
    // frames after components woke.
    std::array<std::vector<size_t>, 3> passSlots_;
    int pruneFrames_ = 0;
    std::vector<Component*> pendingStart_;
    std::vector<GameObject*> pendingDestroy_;
    std::vector<Component*> pendingComponentDestroy_;
    struct Delayed {
        GameObject* object;
        double at;
    };
    std::vector<Delayed> delayedDestroy_;
    size_t nullBehaviours_ = 0;
    double fixedFrameTime_ = 0;
    bool quitRequested_ = false;
    bool shutDown_ = false;
    int exitCode_ = 0;
};

} // namespace vexa
