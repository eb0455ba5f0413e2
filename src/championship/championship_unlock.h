#pragma once
// Whether a finished championship unlocks the next one: the decision the results board makes
// after the standings, shared with the headless championship.
#include <string>
#include <vector>

namespace vexa_game {

class championshipM;

enum class ChampionshipUnlock {
    NotFinishedOrLast,   // "No more Championship not Available"
    AlreadyUnlocked,     // nothing said
    OtherPlayerCount,    // nothing said
    Unlocked,            // "New Championship Available"
    NotWon,              // "New Championship not Available"
};

// The decision alone, changing nothing.
ChampionshipUnlock decideChampionshipUnlock(const championshipM& manager, const std::vector<int>& carName,
                                            int howManyPlayers);

// Decides from the standings (`carName`, roster slots best first) and the stored player count;
// when won, unlocks the next championship and its tracks. Prints the console message.
ChampionshipUnlock checkChampionshipUnlock(championshipM& manager, const std::vector<int>& carName,
                                           int howManyPlayers);

// The console line of an outcome, "" for the silent ones.
std::string unlockMessage(ChampionshipUnlock outcome);

} // namespace vexa_game
