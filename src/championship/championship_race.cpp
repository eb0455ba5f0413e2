#include "championship/championship_race.h"

namespace vexa_game {

ChampionshipRaceOutcome settleChampionshipRace(championshipM& manager, const std::vector<int>& slotsInFinishingOrder,
                                               int howManyPlayers) {
    ChampionshipRaceOutcome out;
    out.race = scoreFinishingOrder(slotsInFinishingOrder);
    const int track = manager.currentTrackInTheList;
    const int next = manager.currentSelectedChampionship + 1;
    const bool nextWasUnlocked = manager.isUnlocked(next);
    out.standings = manager.Vexa_CalculateResult(out.race.listCarPosition, out.race.listPoints);
    if (manager.currentTrackInTheList == track) {
        // No results board on screen took the standings: its steps here.
        manager.currentTrackInTheList += 1;
        out.finished = manager.isFinished();
        if (out.finished) out.unlock = checkChampionshipUnlock(manager, out.standings.carName, howManyPlayers);
        return out;
    }
    // The board advanced the track and made the decision; read back what it decided.
    out.finished = manager.isFinished();
    if (out.finished)
        out.unlock = !nextWasUnlocked && manager.isUnlocked(next)
                         ? ChampionshipUnlock::Unlocked
                         : decideChampionshipUnlock(manager, out.standings.carName, howManyPlayers);
    return out;
}

} // namespace vexa_game
