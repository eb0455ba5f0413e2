/*
 * Binds the fields of the championship and online track assets to their names in data files, and
 * gives checked access to one championship. The lists inside a championship are parallel: entry i
 * of the scenes, sprites, names and difficulties describes the same track, but nothing here makes
 * their lengths agree.
 */
#include "championship/championship_inventory.h"

#include "championship/inventory_online_tracks.h"
#include "platform/assets/field_traits.h"

namespace vexa_game {

void _Championship::reflect(vexa::Fields<_Championship>& f) {
    f("championshipName", &_Championship::championshipName)("scenesName", &_Championship::scenesName)(
        "scenesSprite", &_Championship::scenesSprite)("TracksName", &_Championship::TracksName)(
        "AI_Difficulty", &_Championship::AI_Difficulty)("championshipIconOn", &_Championship::championshipIconOn)(
        "championshipIconSize", &_Championship::championshipIconSize)(
        "UnlockChampionship", &_Championship::UnlockChampionship);
}

void championshipInventory::reflect(vexa::Fields<championshipInventory>& f) {
    f("listOfChampionship", &championshipInventory::listOfChampionship)(
        "UnlockTrackInArcadeAndTimeTrial", &championshipInventory::UnlockTrackInArcadeAndTimeTrial);
}

const _Championship* championshipInventory::championship(int index) const {
    // The negative test comes first because the later cast to size_t would turn -1 into a huge
    // index. Callers may therefore pass an unchecked selection and test for nullptr.
    if (index < 0 || index >= static_cast<int>(listOfChampionship.size())) return nullptr;
    return &listOfChampionship[static_cast<size_t>(index)];
}

void inventoryOnlineTracks::reflect(vexa::Fields<inventoryOnlineTracks>& f) {
    f("MultiPlayerTrackDisplayedNameList", &inventoryOnlineTracks::MultiPlayerTrackDisplayedNameList)(
        "MultiPlayerTrackNameList", &inventoryOnlineTracks::MultiPlayerTrackNameList)(
        "MultiPlayerTrackImageList", &inventoryOnlineTracks::MultiPlayerTrackImageList);
}

} // namespace vexa_game
