#pragma once
// Per-difficulty, per-AI-car tuning read by CarAI::initRandomValue.
#include <memory>
#include <vector>

#include "game_base.h"

namespace vexa_game {

// One difficulty; every list is indexed by player number - 2.
struct _difficulties {
    static void reflect(vexa::Fields<_difficulties>& f);

    std::vector<float> addGlobalSpeedOffset;  // units/s added to the top speed
    std::vector<int> waypointSuccesRate;      // %
    std::vector<float> waypointMinTarget;     // units
    std::vector<float> waypointMaxTarget;     // units
    std::vector<int> speedSuccesRate;         // %
    std::vector<float> speedOffset;           // units/s
    std::vector<int> rotationSuccesRate;      // %
    std::vector<float> rotationOffset;        // degrees/s scale
};

// The tables kept in their own file, so every race scene shares one set.
class DifficultyTables : public vexa::DataAsset {
public:
    static void reflect(vexa::Fields<DifficultyTables>& f);

    std::vector<_difficulties> difficulties;
};

class DifficultyManager : public Component {
public:
    static void reflect(vexa::Fields<DifficultyManager>& f);

    // Indexed by "DifficultyChoise": 0 Easy, 1 Medium, 2 Expert.
    std::vector<_difficulties> difficulties;
    // Fills difficulties when the scene leaves them empty.
    std::shared_ptr<DifficultyTables> difficultyTables;

    void awake() override;
};

} // namespace vexa_game
