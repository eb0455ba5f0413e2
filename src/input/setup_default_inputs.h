#pragma once
// Holds the default-bindings asset for a scene; no behaviour of its own.
#include <memory>

#include "game_base.h"

namespace vexa_game {

class DefaultInputsValues;

class SetupDefaultInputs : public Component {
public:
    static void reflect(vexa::Fields<SetupDefaultInputs>& f);

    bool SeeInspector = false;
    std::shared_ptr<DefaultInputsValues> defaultInputsValues;
};

} // namespace vexa_game
