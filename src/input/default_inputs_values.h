#pragma once
// The designer's default bindings: per player, one keyboard and one pad list of nine actions.
#include <string>
#include <vector>

#include "game_base.h"
#include "platform/assets/component_registry.h"

namespace vexa_game {

// One player's bindings, indexed by action slot (kBindingActions).
struct _ListOfInputs {
    static void reflect(vexa::Fields<_ListOfInputs>& f);

    std::vector<std::string> Desktop = std::vector<std::string>(9);
    std::vector<std::string> Gamepad = std::vector<std::string>(9);
};

class DefaultInputsValues : public vexa::DataAsset {
public:
    static void reflect(vexa::Fields<DefaultInputsValues>& f);

    std::vector<_ListOfInputs> ListOfInputs;  // entry 0 player 1, entry 1 player 2
};

} // namespace vexa_game
