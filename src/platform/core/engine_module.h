#pragma once

namespace vexa {

class Engine;
class Scene;

// A service that plugs into the frame loop. The engine calls the hooks in the
// order a frame runs; a module overrides only what it needs.
class EngineModule {
public:
    virtual ~EngineModule() = default;

    virtual void attach(Engine&) {}            // once, when added to the engine
    virtual void beginFrame() {}              // 1. sample devices
    virtual void afterFixedUpdate(float) {}   // 2. after every component's fixed step (physics steps here)
    virtual void afterFixedEvents() {}        // 2. after the step's contact callbacks
    virtual void lateFrame() {}               // 5. after late updates (UI layout, listener)
    virtual void draw() {}                    // 6. drawing
    virtual void endFrame() {}                // 7. after destroys and scene switches (commit writes)
    virtual void sceneCreated(Scene&) {}      // a scene (or the persistent set) came into being
    virtual void sceneDestroyed(Scene&) {}    // after its objects are gone
    virtual void shutdown() {}                // engine closing: flush, close devices
};

} // namespace vexa
