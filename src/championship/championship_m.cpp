#include "championship/championship_m.h"

#include "championship/championship_inventory.h"
#include "platform/assets/field_traits.h"

namespace vexa_game {

championshipM* championshipM::instance = nullptr;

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

void championshipM::reflect(vexa::Fields<championshipM>& f) {
    f("champInventory", &championshipM::champInventory)("currentSelectedChampionship",
                                                         &championshipM::currentSelectedChampionship)(
        "currentTrackInTheList", &championshipM::currentTrackInTheList)("listScore", &championshipM::listScore)(
        "b_InitSave", &championshipM::b_InitSave)("b_GlobalSkidMark", &championshipM::b_GlobalSkidMark);
}

void championshipM::awake() {
    if (!instance) instance = this;
    b_GlobalSkidMark = true;
}

void championshipM::onDestroy() {
    if (instance == this) instance = nullptr;
}

int championshipM::currentTrackDifficulty(int fallback) const {
    if (!champInventory) return fallback;
    const auto& list = champInventory->listOfChampionship;
    if (currentSelectedChampionship < 0 || currentSelectedChampionship >= static_cast<int>(list.size()))
        return fallback;
    const auto& levels = list[static_cast<size_t>(currentSelectedChampionship)].AI_Difficulty;
    if (currentTrackInTheList < 0 || currentTrackInTheList >= static_cast<int>(levels.size())) return fallback;
    return levels[static_cast<size_t>(currentTrackInTheList)];
}

} // namespace vexa_game
