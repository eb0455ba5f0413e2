#pragma once
// One championship race settled the way the results board settles it: the finishing order
// scored, the standings sorted, the track index advanced and, after the last track, the unlock
// decision. The headless championship runs every track through it.
#include <optional>
#include <vector>

#include "championship/championship_m.h"
#include "championship/championship_points.h"
#include "championship/championship_unlock.h"

namespace vexa_game {

struct ChampionshipRaceOutcome {
    RaceScoring race;                          // points of this race, finishing order
    ChampionshipStandings standings;           // totals after it, best first
    bool finished = false;                     // that was the last track
    std::optional<ChampionshipUnlock> unlock;  // decided after the last track
};

ChampionshipRaceOutcome settleChampionshipRace(championshipM& manager, const std::vector<int>& slotsInFinishingOrder,
                                               int howManyPlayers);

} // namespace vexa_game
