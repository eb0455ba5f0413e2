#pragma once
// The championship manager ("championshipManager"), kept for the whole run: the championship
// definitions, their unlock flags, the current championship and track, the points per roster
// slot, the scoring of a race and the loading of the championship's tracks.
#include <memory>
#include <vector>

#include "game_base.h"
#include "platform/core/scene_manager.h"

namespace vexa_game {

class championshipInventory;
struct _Championship;

// The standings after a race: roster slots, best total first, and their totals.
struct ChampionshipStandings {
    std::vector<int> carName;
    std::vector<int> carPoints;
};

class championshipM : public Component {
public:
    static void reflect(vexa::Fields<championshipM>& f);

    // One car's total, ordered by it.
    struct carPositionCompare {
        int car = 0;
        int total = 0;
        carPositionCompare(int newCar, int newtotal) : car(newCar), total(newtotal) {}
        int CompareTo(const carPositionCompare* other) const { return other ? total - other->total : 1; }
    };

    static championshipM* instance;  // the single live manager
    std::shared_ptr<championshipInventory> champInventory;
    std::vector<bool> listChampionshipState;  // unlock flag per championship
    int currentSelectedChampionship = 0;
    int currentTrackInTheList = 0;
    std::vector<int> listScore;  // points per roster slot
    bool b_InitSave = false;
    bool b_GlobalSkidMark = true;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void Vexa_Load_ChampionshipData();
    void Vexa_Save_ChampionshipData();
    void Vexa_UnlockTrackInArcadeAndTimeTrialMode(int newChampionatUnlock);
    void Vexa_Init_Championship();
    void Vexa_LoadASceneWhenPlayIsPressed_MainMenu();
    vexa::Routine AsynchronousLoad();
    // Adds one race's points, sorts the standings, hands them to "Result_Championship" and
    // returns them.
    ChampionshipStandings Vexa_CalculateResult(const std::vector<int>& listCarPosition,
                                               const std::vector<int>& listPoints);

    // Highest total first; equal totals put the higher roster slot first.
    static ChampionshipStandings sortStandings(const std::vector<int>& totals);

    // A championship missing from a stored state shorter than the inventory counts as locked.
    bool isUnlocked(int championship) const;
    // Marks a championship playable (growing a short state with locked entries) and stores it.
    void unlockChampionship(int championship);

    const _Championship* currentChampionship() const;
    int trackCount() const;  // of the current championship; 0 without one
    bool isFinished() const { return trackCount() > 0 && currentTrackInTheList >= trackCount(); }
    // AI difficulty of the current track, or `fallback` when the definitions lack it.
    int currentTrackDifficulty(int fallback) const;
    // The track load in progress (the loading page shows its progress), or nothing.
    const std::shared_ptr<vexa::AsyncLoad>& trackLoad() const { return trackLoad_; }

private:
    std::shared_ptr<vexa::AsyncLoad> trackLoad_;
};

} // namespace vexa_game
