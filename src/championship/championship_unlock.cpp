/*
 * Decides whether a finished championship opens the next one and applies the result.
 * decideChampionshipUnlock only reads the manager, so it can be asked repeatedly;
 * checkChampionshipUnlock prints its outcome and performs the unlock.
 */
#include "championship/championship_unlock.h"

#include "championship/championship_inventory.h"
#include "championship/championship_m.h"

namespace vexa_game {

ChampionshipUnlock decideChampionshipUnlock(const championshipM& m, const std::vector<int>& carName,
                                            int howManyPlayers) {
    const int c = m.currentSelectedChampionship;
    const int count = m.champInventory ? static_cast<int>(m.champInventory->listOfChampionship.size()) : 0;
    // The index must already be advanced past the last track: 4 tracks are finished at index 4,
    // not 3. The zero test keeps an empty championship from counting as finished at index 0. With
    // 5 championships, index 4 has no successor.
    if (m.trackCount() == 0 || m.currentTrackInTheList != m.trackCount() || c >= count - 1)
        return ChampionshipUnlock::NotFinishedOrLast;
    if (m.isUnlocked(c + 1)) return ChampionshipUnlock::AlreadyUnlocked;
    if (howManyPlayers != 1 && howManyPlayers != 2) return ChampionshipUnlock::OtherPlayerCount;
    // Empty standings give -1, which matches no slot and so ends as NotWon.
    const int winner = carName.empty() ? -1 : carName.front();
    // Slot 0 wins in either mode; slot 1 counts only with two players.
    const bool won = winner == 0 || (howManyPlayers == 2 && winner == 1);
    return won ? ChampionshipUnlock::Unlocked : ChampionshipUnlock::NotWon;
}

std::string unlockMessage(ChampionshipUnlock outcome) {
    switch (outcome) {
    case ChampionshipUnlock::NotFinishedOrLast: return "No more Championship not Available";
    case ChampionshipUnlock::Unlocked: return "New Championship Available";
    case ChampionshipUnlock::NotWon: return "New Championship not Available";
    case ChampionshipUnlock::AlreadyUnlocked:
    case ChampionshipUnlock::OtherPlayerCount: return "";
    }
    return "";
}

ChampionshipUnlock checkChampionshipUnlock(championshipM& manager, const std::vector<int>& carName,
                                           int howManyPlayers) {
    const ChampionshipUnlock outcome = decideChampionshipUnlock(manager, carName, howManyPlayers);
    if (const std::string line = unlockMessage(outcome); !line.empty()) manager.print(line);
    if (outcome == ChampionshipUnlock::Unlocked) {
        const int next = manager.currentSelectedChampionship + 1;
        // Stores the new flag first, then opens the tracks of that same championship for the other
        // modes.
        manager.unlockChampionship(next);
        manager.Vexa_UnlockTrackInArcadeAndTimeTrialMode(next);
    }
    return outcome;
}

} // namespace vexa_game
