#pragma once
// Championship definitions: a data asset of championships with their tracks, read by the
// championship manager.
#include <string>
#include <vector>

#include "game_base.h"
#include "platform/assets/component_registry.h"

namespace vexa_game {

struct _Championship {
    static void reflect(vexa::Fields<_Championship>& f);

    std::string championshipName = "New Championship";
    std::vector<std::string> scenesName;    // track scenes in racing order
    std::vector<std::string> scenesSprite;  // picture of each track (sprite names)
    std::vector<std::string> TracksName;    // displayed names
    std::vector<int> AI_Difficulty;         // per track: 0 Easy, 1 Medium, 2 Expert
    std::string championshipIconOn;         // sprite name
    Vector2 championshipIconSize{0.5f, 0.5f};
    bool UnlockChampionship = true;
};

// The shipped championships.
inline constexpr const char* kChampionshipInventoryFile = "data/championship_inventory.json";

class championshipInventory : public vexa::DataAsset {
public:
    static void reflect(vexa::Fields<championshipInventory>& f);

    std::vector<_Championship> listOfChampionship;
    bool UnlockTrackInArcadeAndTimeTrial = true;

    // Championship `index`, or nothing when the inventory has no such entry.
    const _Championship* championship(int index) const;
};

} // namespace vexa_game
