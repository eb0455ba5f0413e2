#include "championship/championship_race.h"

namespace vexa_game {

ChampionshipRaceOutcome settleChampionshipRace(championshipM& manager, const std::vector<int>& slotsInFinishingOrder,
                                               int howManyPlayers) {
    ChampionshipRaceOutcome out;
    out.race = scoreFinishingOrder(slotsInFinishingOrder);
    out.standings = manager.Vexa_CalculateResult(out.race.listCarPosition, out.race.listPoints);
    manager.currentTrackInTheList += 1;
    out.finished = manager.isFinished();
    if (out.finished) out.unlock = checkChampionshipUnlock(manager, out.standings.carName, howManyPlayers);
    return out;
}

} // namespace vexa_game
