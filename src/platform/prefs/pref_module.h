#pragma once

#include "platform/core/engine_module.h"
#include "platform/prefs/pref_store.h"

namespace vexa {

// Owns the game's preference store and puts each frame's writes on disk together at the
// end of the frame, so one game action lands whole or not at all.
class PrefModule : public EngineModule {
public:
    explicit PrefModule(PrefStore store);

    PrefStore& store() { return store_; }
    const PrefStore& store() const { return store_; }

    void endFrame() override; // commits what the frame wrote
    void shutdown() override; // commits what is left

private:
    PrefStore store_;
};

} // namespace vexa
