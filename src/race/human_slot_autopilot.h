#pragma once
// `--autopilot` for a whole run: every race scene the run loads hands its human slots to the
// autopilot, which presses the players' keys on this device. One per engine.
#include "platform/core/engine_module.h"

namespace vexa {
class ScriptedInputDevice;
}

namespace vexa_game {

class HumanSlotAutopilot : public vexa::EngineModule {
public:
    explicit HumanSlotAutopilot(vexa::ScriptedInputDevice& keys) : keys(&keys) {}
    vexa::ScriptedInputDevice* keys;
};

} // namespace vexa_game
