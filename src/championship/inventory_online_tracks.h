#pragma once
// The online track list: displayed names, scene names and pictures, kept as a configurable asset
// beside the championships.
#include <string>
#include <vector>

#include "platform/assets/component_registry.h"

namespace vexa_game {

class inventoryOnlineTracks : public vexa::DataAsset {
public:
    static void reflect(vexa::Fields<inventoryOnlineTracks>& f);

    std::vector<std::string> MultiPlayerTrackDisplayedNameList;
    std::vector<std::string> MultiPlayerTrackNameList;
    std::vector<std::string> MultiPlayerTrackImageList;  // sprite names
};

} // namespace vexa_game
