#pragma once
// The championship manager ("championshipManager"), kept for the whole run: the championship
// definitions, their unlock flags, the current championship and track, and the points per roster
// slot, which the race and the cars read.
#include <memory>
#include <vector>

#include "game_base.h"

namespace vexa_game {

class championshipInventory;

class championshipM : public Component {
public:
    static void reflect(vexa::Fields<championshipM>& f);

    static championshipM* instance;  // the single live manager
    std::shared_ptr<championshipInventory> champInventory;
    std::vector<bool> listChampionshipState;  // unlock flag per championship
    int currentSelectedChampionship = 0;
    int currentTrackInTheList = 0;
    std::vector<int> listScore;  // points per roster slot
    bool b_InitSave = false;
    bool b_GlobalSkidMark = true;

    void awake() override;
    void onDestroy() override;

    // AI difficulty of the current track, or `fallback` when the definitions lack it.
    int currentTrackDifficulty(int fallback) const;
};

} // namespace vexa_game
