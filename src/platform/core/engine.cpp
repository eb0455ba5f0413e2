#include "platform/core/engine.h"

#include <algorithm>
#include <functional>
#include <iterator>
#include <unordered_set>

namespace vexa {

namespace {

// The object and all its descendants, parents before children.
void gatherSubtree(GameObject& o, std::vector<GameObject*>& out) {
    out.push_back(&o);
    for (Transform* c : o.transform().children()) gatherSubtree(c->gameObject(), out);
}

std::vector<GameObject*> subtree(GameObject& root) {
    std::vector<GameObject*> out;
    gatherSubtree(root, out);
    return out;
}

} // namespace

// Whether a pass calls the component: it has the pass's callback and isActiveAndEnabled, inlined
// for the loops over every component.
bool Engine::runsInPass(const Component* c, uint8_t pass) {
    return c && !(c->idlePasses_ & pass) && c->started_ && c->enabled_ && !c->destroyed_ && c->gameObject_ &&
           c->gameObject_->activeInHierarchy();
}

// One pass over the components awake when it began, in wake order, through its slot list.
template <class Call> void Engine::runPass(int pass, Call call) {
    const auto bit = static_cast<uint8_t>(1u << pass);
    const size_t n = passSlots_[static_cast<size_t>(pass)].size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = behaviours_[passSlots_[static_cast<size_t>(pass)][i]];
        if (runsInPass(c, bit)) call(*c);
    }
}

Engine::Engine() : routines_(time_, log_), scenes_(*this) {
    persistent_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1, true);
    active_ = std::make_unique<Scene>(*this, "Untitled", -1);
}

Engine::~Engine() { shutdown(); }

void Engine::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    scenes_.finishBackgroundWork();
    unloadScene(*active_);
    unloadScene(*persistent_);
    for (auto& m : modules_) m->shutdown();
    modules_.clear();
}

// ---- objects ----

GameObject& Engine::createObject(std::string name) { return createObject(std::move(name), *active_); }

GameObject& Engine::createObject(std::string name, Scene& scene) {
    scene.objects_.push_back(std::make_unique<GameObject>(*this, scene, std::move(name)));
    return *scene.objects_.back();
}

GameObject& Engine::createObjectUnderConstruction(std::string name, Scene& scene) {
    GameObject& o = createObject(std::move(name), scene);
    o.constructing_ = true;
    return o;
}

void Engine::finishConstruction(GameObject& root) {
    const std::vector<GameObject*> tree = subtree(root);
    // Settle active flags first, then wake in tree order.
    std::function<void(GameObject&, bool)> settle = [&](GameObject& o, bool parentActive) {
        o.activeInHierarchy_ = o.activeSelf_ && parentActive;
        for (Transform* c : o.transform().children()) settle(c->gameObject(), o.activeInHierarchy_);
    };
    const Transform* p = root.transform().parent();
    settle(root, p ? p->gameObject().activeInHierarchy() : true);
    for (GameObject* o : tree) o->constructing_ = false;
    for (GameObject* o : tree)
        if (o->activeInHierarchy_ && !o->destroyPending_) objectActivated(*o);
}

void Engine::componentAdded(Component& c) {
    GameObject& o = c.gameObject();
    if (o.constructing_ || !o.activeInHierarchy()) return;
    wake(c);
    if (c.enabled_) enableCallback(c);
}

void Engine::wake(Component& c) {
    if (c.awoken_) return;
    c.awoken_ = true;
    c.slot_ = behaviours_.size();
    behaviours_.push_back(&c);
    for (auto& slots : passSlots_) slots.push_back(c.slot_);
    pruneFrames_ = 2; // by then its passes have run and marked what it lacks
    pendingStart_.push_back(&c);
    c.awake();
}

void Engine::enableCallback(Component& c) {
    if (c.enableNotified_ || c.destroyed_) return;
    c.enableNotified_ = true;
    c.onEnable();
}

void Engine::disableCallback(Component& c) {
    if (!c.enableNotified_) return;
    c.enableNotified_ = false;
    c.onDisable();
}

void Engine::componentEnabledChanged(Component& c) {
    GameObject& o = c.gameObject();
    if (!c.awoken_ || o.constructing_ || !o.activeInHierarchy()) return;
    if (c.enabled_) enableCallback(c);
    else disableCallback(c);
}

void Engine::objectActivated(GameObject& o) {
    // Index loop: a callback may add components to this object.
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        if (c.destroyed_ || !o.activeInHierarchy()) continue;
        wake(c);
        if (c.enabled_ && o.activeInHierarchy()) enableCallback(c);
    }
}

void Engine::objectDeactivated(GameObject& o) {
    for (size_t i = 0; i < o.components_.size(); ++i) {
        Component& c = *o.components_[i];
        disableCallback(c);
        routines_.stopAll(c);
    }
}

void Engine::destroy(GameObject& object, float delaySeconds) {
    if (object.destroyPending_) return;
    if (delaySeconds > 0) {
        delayedDestroy_.push_back({&object, time_.time + delaySeconds});
        return;
    }
    object.destroyPending_ = true;
    pendingDestroy_.push_back(&object);
}

void Engine::destroy(Component& component) {
    if (component.destroyed_) return;
    pendingComponentDestroy_.push_back(&component);
}

void Engine::dontDestroyOnLoad(GameObject& object) {
    GameObject& root = object.transform().root().gameObject();
    if (root.scene_ == persistent_.get()) return;
    Scene& from = *root.scene_;
    const std::vector<GameObject*> tree = subtree(root);
    for (GameObject* o : tree) {
        auto it = std::find_if(from.objects_.begin(), from.objects_.end(),
                               [&](const auto& p) { return p.get() == o; });
        if (it == from.objects_.end()) continue;
        persistent_->objects_.push_back(std::move(*it));
        from.objects_.erase(it);
        o->scene_ = persistent_.get();
    }
}

void Engine::forEachObject(const std::function<void(GameObject&)>& fn) const {
    for (const Scene* s : {active_.get(), persistent_.get()})
        for (size_t i = 0; i < s->objects_.size(); ++i)
            if (!s->objects_[i]->tornDown_) fn(*s->objects_[i]);
}

GameObject* Engine::find(std::string_view name) const {
    // "a/b" paths name a root and descendants, as designers write them.
    const size_t slash = name.find('/');
    const std::string_view head = name.substr(0, slash);
    for (const Scene* s : {active_.get(), persistent_.get()})
        for (const auto& o : s->objects_) {
            if (!o->activeInHierarchy() || o->tornDown_ || o->name != head) continue;
            if (slash == std::string_view::npos) return o.get();
            if (Transform* t = o->transform().find(name.substr(slash + 1)))
                if (t->gameObject().activeInHierarchy()) return &t->gameObject();
        }
    return nullptr;
}

GameObject* Engine::findWithTag(std::string_view tag) const {
    for (const Scene* s : {active_.get(), persistent_.get()})
        for (const auto& o : s->objects_)
            if (o->activeInHierarchy() && !o->tornDown_ && o->tag == tag) return o.get();
    return nullptr;
}

std::vector<GameObject*> Engine::findGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (const Scene* s : {active_.get(), persistent_.get()})
        for (const auto& o : s->objects_)
            if (o->activeInHierarchy() && !o->tornDown_ && o->tag == tag) out.push_back(o.get());
    return out;
}

// ---- frame ----

void Engine::runStarts() {
    // Starts may create objects whose starts must run in the same pass.
    for (;;) {
        std::vector<Component*> batch;
        batch.swap(pendingStart_);
        bool ran = false;
        std::vector<Component*> waiting;
        for (Component* c : batch) {
            if (c->destroyed_ || c->started_) continue;
            if (!c->isActiveAndEnabled()) {
                waiting.push_back(c);
                continue;
            }
            c->started_ = true;
            ran = true;
            c->start();
        }
        const bool added = !pendingStart_.empty();
        waiting.insert(waiting.end(), pendingStart_.begin(), pendingStart_.end());
        pendingStart_.swap(waiting);
        if (!ran || !added) return;
    }
}

void Engine::runFixedStep() {
    const float frameDelta = time_.deltaTime;
    time_.inFixedStep = true;
    time_.deltaTime = time_.fixedDeltaTime;
    time_.fixedTime += time_.fixedDeltaTime;
    runPass(0, [](Component& c) { c.fixedUpdate(); });
    for (auto& m : modules_) m->afterFixedUpdate(time_.fixedDeltaTime);
    for (auto& m : modules_) m->afterFixedEvents();
    routines_.resumeFixedPass();
    time_.inFixedStep = false;
    time_.deltaTime = frameDelta;
}

void Engine::frame(double realDelta) {
    if (fixedFrameTime_ > 0) realDelta = fixedFrameTime_;
    if (realDelta < 0) realDelta = 0;
    ++time_.frameCount;
    time_.unscaledDeltaTime = static_cast<float>(realDelta);
    time_.unscaledTime += realDelta;
    const double clamped = std::min(realDelta, static_cast<double>(time_.maximumDeltaTime));
    time_.deltaTime = static_cast<float>(clamped * time_.timeScale);
    time_.time += time_.deltaTime;
    time_.smoothDeltaTime = time_.frameCount <= 1 ? time_.deltaTime
                                                  : time_.smoothDeltaTime * 0.8f + time_.deltaTime * 0.2f;

    // 1. devices
    for (auto& m : modules_) m->beginFrame();
    runStarts();
    // 2. fixed steps while the scaled clock holds one
    if (time_.fixedDeltaTime > 0 && time_.timeScale > 0) {
        while (time_.fixedTime + time_.fixedDeltaTime <= time_.time + 1e-9) {
            runFixedStep();
            runStarts();
        }
    }
    // 3. starts of everything created so far
    runStarts();
    // 4. per-frame callbacks, then routines
    runPass(1, [](Component& c) { c.update(); });
    routines_.resumeFramePass();
    // 5. late work
    runPass(2, [](Component& c) { c.lateUpdate(); });
    for (auto& m : modules_) m->lateFrame();
    // 6. drawing, then end-of-frame routines
    for (auto& m : modules_) m->draw();
    routines_.resumeEndOfFramePass();
    // 7. destroys and scene switches
    for (size_t i = 0; i < delayedDestroy_.size();) {
        if (delayedDestroy_[i].at <= time_.time) {
            GameObject* o = delayedDestroy_[i].object;
            delayedDestroy_.erase(delayedDestroy_.begin() + static_cast<long>(i));
            destroy(*o);
        } else {
            ++i;
        }
    }
    processDestroys();
    scenes_.applyPending();
    processDestroys();
    compactBehaviours();
    for (auto& m : modules_) m->endFrame();
}

void Engine::runFrames(int count) {
    const double dt = fixedFrameTime_ > 0 ? fixedFrameTime_ : 1.0 / 60.0;
    for (int i = 0; i < count && !quitRequested_; ++i) frame(dt);
}

void Engine::processDestroys() {
    while (!pendingDestroy_.empty() || !pendingComponentDestroy_.empty()) {
        std::vector<Component*> comps;
        comps.swap(pendingComponentDestroy_);
        for (Component* c : comps)
            if (!c->destroyed_) destroyComponentNow(*c);
        std::vector<GameObject*> objs;
        objs.swap(pendingDestroy_);
        destroyBatch(objs);
    }
}

// Each object's tree goes in turn, callbacks first, as if freed one after another; the
// bookkeeping (scene lists, delayed destroys, pending starts) is settled once for the whole
// batch, so taking down a scene of n objects costs O(n), not O(n^2).
void Engine::destroyBatch(const std::vector<GameObject*>& objs) {
    // An object whose ancestor goes in the same batch goes with it.
    const std::unordered_set<const GameObject*> listed(objs.begin(), objs.end());
    std::vector<GameObject*> roots;
    for (GameObject* o : objs) {
        bool covered = false;
        for (const Transform* t = o->transform().parent(); t && !covered; t = t->parent())
            covered = listed.contains(&t->gameObject());
        if (!covered) roots.push_back(o);
    }
    // The whole batch is marked first, so a callback's destroy of a later tree is not queued again.
    std::vector<GameObject*> tree;
    for (GameObject* r : roots) {
        tree.clear();
        gatherSubtree(*r, tree);
        for (GameObject* o : tree) o->destroyPending_ = true;
    }
    std::vector<GameObject*> gone;
    bool unstartedGone = false;
    for (GameObject* r : roots) unstartedGone |= tearDown(*r, gone);
    release(gone, unstartedGone);
}

// Runs the tree's disable and destroy callbacks and unhooks it from its parent; the objects
// stay allocated (appended to `gone`) until release. Returns whether an unstarted component went.
bool Engine::tearDown(GameObject& root, std::vector<GameObject*>& gone) {
    const std::vector<GameObject*> tree = subtree(root);
    for (GameObject* o : tree) {
        o->destroyPending_ = true;
        for (auto& c : o->components_) {
            disableCallback(*c);
            if (c->startedRoutines_) routines_.stopAll(*c);
        }
    }
    for (GameObject* o : tree)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.awoken_ && !c.destroyed_) c.onDestroy();
            c.destroyed_ = true;
        }
    bool unstarted = false;
    for (GameObject* o : tree) {
        for (auto& c : o->components_) {
            // A routine started from a destroy callback must not outlive its owner either.
            if (c->startedRoutines_) routines_.stopAll(*c);
            c->destroyed_ = true;  // also one a callback added after its object's turn
            unstarted |= forget(*c);
        }
        o->tornDown_ = true;
    }
    // It leaves its parent's children in release, once per parent for the whole batch.
    gone.insert(gone.end(), tree.begin(), tree.end());
    return unstarted;
}

// Frees the torn-down objects: one pass over each scene's list and the engine's lists.
void Engine::release(const std::vector<GameObject*>& gone, bool unstartedGone) {
    if (gone.empty()) return;
    if (unstartedGone) std::erase_if(pendingStart_, [](const Component* c) { return c->destroyed_; });
    const std::unordered_set<const GameObject*> going(gone.begin(), gone.end());
    std::erase_if(delayedDestroy_, [&](const Delayed& d) { return going.contains(d.object); });
    // Parents that stay lose their doomed children in one pass each, so many children of one
    // parent go in O(n), not O(n^2).
    std::unordered_set<Transform*> staying;
    for (GameObject* o : gone) {
        Transform* p = o->transform_.parent_;
        if (p && !going.contains(&p->gameObject())) staying.insert(p);
    }
    for (Transform* p : staying)
        std::erase_if(p->children_, [&](const Transform* t) { return going.contains(&t->gameObject()); });
    for (GameObject* o : gone) {
        o->transform_.parent_ = nullptr;
        o->transform_.children_.clear();
    }
    std::vector<Scene*> scenes;
    for (GameObject* o : gone)
        if (std::find(scenes.begin(), scenes.end(), o->scene_) == scenes.end()) scenes.push_back(o->scene_);
    std::vector<std::unique_ptr<GameObject>> owned;
    owned.reserve(gone.size());
    for (Scene* s : scenes) {
        auto& list = s->objects_;
        const auto first = std::stable_partition(list.begin(), list.end(),
                                                 [&](const auto& p) { return !going.contains(p.get()); });
        std::move(first, list.end(), std::back_inserter(owned));
        list.erase(first, list.end());
    }
    // Latest first: children before the parents that made them.
    while (!owned.empty()) owned.pop_back();
}

void Engine::destroyComponentNow(Component& c) {
    GameObject& o = c.gameObject();
    disableCallback(c);
    routines_.stopAll(c);
    if (c.awoken_) c.onDestroy();
    c.destroyed_ = true;
    if (forget(c)) std::erase(pendingStart_, &c);
    auto& list = o.components_;
    auto own = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (own != list.end()) list.erase(own);
}

// Takes the component out of the update list; returns whether it still waits in the pending
// starts (the caller takes it out of those).
bool Engine::forget(Component& c) {
    if (c.slot_ < behaviours_.size() && behaviours_[c.slot_] == &c) {
        behaviours_[c.slot_] = nullptr;
        ++nullBehaviours_;
    }
    c.slot_ = static_cast<size_t>(-1);
    return c.awoken_ && !c.started_;
}

void Engine::compactBehaviours() {
    if (nullBehaviours_ < 64 && nullBehaviours_ * 4 < behaviours_.size()) {
        if (pruneFrames_ > 0) {
            --pruneFrames_;
            rebuildPassSlots();
        }
        return;
    }
    std::erase(behaviours_, nullptr);
    for (size_t i = 0; i < behaviours_.size(); ++i) behaviours_[i]->slot_ = i;
    nullBehaviours_ = 0;
    rebuildPassSlots();
}

void Engine::rebuildPassSlots() {
    for (size_t k = 0; k < passSlots_.size(); ++k) {
        const auto pass = static_cast<uint8_t>(1u << k);
        std::vector<size_t>& slots = passSlots_[k];
        slots.clear();
        for (size_t i = 0; i < behaviours_.size(); ++i)
            if (behaviours_[i] && !(behaviours_[i]->idlePasses_ & pass)) slots.push_back(i);
    }
}

void Engine::unloadScene(Scene& s) {
    for (GameObject* r : s.rootObjects()) destroy(*r);
    processDestroys();
    for (auto& m : modules_) m->sceneDestroyed(s);
}

Scene& Engine::replaceActiveScene(std::string name, int buildIndex) {
    unloadScene(*active_);
    active_ = std::make_unique<Scene>(*this, std::move(name), buildIndex);
    for (auto& m : modules_) m->sceneCreated(*active_);
    return *active_;
}

} // namespace vexa
