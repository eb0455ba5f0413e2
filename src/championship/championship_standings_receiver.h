#pragma once
// What the championship manager hands the sorted standings to: the results board on
// "Result_Championship" implements it beside its component base.
#include <vector>

namespace vexa_game {

class ChampionshipStandingsReceiver {
public:
    virtual ~ChampionshipStandingsReceiver() = default;
    // Roster slots in standings order and their totals.
    virtual void Vexa_NextTrackOrRestartChampionship_Part2(const std::vector<int>& carName,
                                                           const std::vector<int>& carPoints) = 0;
};

} // namespace vexa_game
