/*
 * Gives a component its links to the rest of the engine and passes its state changes on. The
 * accessors and routine calls reach the engine through the owning game object, so they need the
 * component to be attached to one. Enabling and routine work are handed to the engine and its
 * scheduler, which run the callbacks.
 */
#include "platform/core/component.h"

#include "platform/core/engine.h"

namespace vexa {

Component::~Component() = default;

Transform& Component::transform() const { return gameObject_->transform(); }
Engine& Component::engine() const { return gameObject_->engine(); }
const Time& Component::time() const { return gameObject_->engine().time(); }
Log& Component::log() const { return gameObject_->engine().log(); }
void Component::print(std::string_view line) const { log().print(line); }
void Component::warn(std::string_view line) const { log().warn(line); }

void Component::setEnabled(bool on) {
    // Setting the same value again must not notify the engine.
    if (on == enabled_) return;
    enabled_ = on;
    // The flag is set first because the engine reads it to choose between onEnable and onDisable.
    // Unattached, the component just keeps the flag.
    if (gameObject_) engine().componentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && gameObject_ && gameObject_->activeInHierarchy();
}

void Component::startRoutine(std::string name, Routine routine) {
    // enabled_ isn't tested: a disabled component on an active object can still start routines.
    if (!gameObject_ || !gameObject_->activeInHierarchy() || destroyed_) {
        warn("Routine '" + name + "' couldn't be started because '" + (gameObject_ ? gameObject_->name : "?") +
              "' is inactive");
        return;
    }
    engine().routines().start(*this, std::move(name), std::move(routine));
}

void Component::stopRoutine(std::string_view name) { engine().routines().stop(*this, name); }
void Component::stopAllRoutines() { engine().routines().stopAll(*this); }
bool Component::isRoutineRunning(std::string_view name) const {
    return engine().routines().isRunning(*this, name);
}

} // namespace vexa
