#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/ref.h"

namespace vexa {

class Engine;
class GameObject;
class Transform;
class Routine;
class Log;
class Collider;
struct Collision;
struct Time;

// Base of everything attached to a scene object. The engine calls the
// callbacks in frame order; a component overrides what it needs.
class Component : public RefTarget {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    // Life cycle.
    virtual void awake() {}       // at once when created in an active hierarchy (or first activation)
    virtual void onEnable() {}
    virtual void start() {}       // before the first fixed step or frame
    // The engine's own versions of these three only mark the component, so that its passes skip
    // it from then on: an override never calls them.
    virtual void fixedUpdate() { idlePasses_ |= kFixedPass; }
    virtual void update() { idlePasses_ |= kFramePass; }
    virtual void lateUpdate() { idlePasses_ |= kLatePass; }
    virtual void onDisable() {}
    virtual void onDestroy() {}

    // Contacts, dispatched after each physics step.
    virtual void onTriggerEnter(Collider&) {}
    virtual void onTriggerExit(Collider&) {}
    virtual void onCollisionEnter(const Collision&) {}

    // Per-frame and fixed callbacks run only while enabled in an active hierarchy.
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Engine& engine() const;
    const Time& time() const;
    Log& log() const;
    void print(std::string_view line) const; // a console line
    void warn(std::string_view line) const;  // a problem: shown even when console lines are not

    template <class T> T* getComponent() const;

    // Waiting routines owned by this component. A started routine runs at once
    // up to its first wait.
    void startRoutine(std::string name, Routine routine);
    void stopRoutine(std::string_view name);
    void stopAllRoutines();
    bool isRoutineRunning(std::string_view name) const;

    bool isDestroyed() const { return destroyed_; }
    bool hasStarted() const { return started_; }

private:
    friend class GameObject;
    friend class Engine;
    friend class RoutineScheduler;

    GameObject* gameObject_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableNotified_ = false;  // onEnable ran without a matching onDisable
    bool destroyed_ = false;
    bool startedRoutines_ = false;  // so taking down a component that never ran one skips the scheduler
    size_t slot_ = static_cast<size_t>(-1);  // place in the engine's update list
    static constexpr uint8_t kFixedPass = 1, kFramePass = 2, kLatePass = 4;
    uint8_t idlePasses_ = 0;  // passes whose callback this component does not override
};

} // namespace vexa

#include "platform/core/game_object.h"
