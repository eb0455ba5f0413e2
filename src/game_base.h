#pragma once
// What every game component needs from the engine.
#include "platform/assets/component_registry.h"
#include "platform/assets/instantiate.h"
#include "platform/core/engine.h"
#include "platform/core/mathf.h"
#include "platform/core/routine.h"
#include "platform/prefs/pref_module.h"

namespace vexa_game {

using namespace vexa;

// The preference store of the running game.
inline PrefStore& prefsOf(Engine& e) { return e.module<PrefModule>().store(); }
inline PrefStore& prefsOf(const Component& c) { return prefsOf(c.engine()); }

} // namespace vexa_game
