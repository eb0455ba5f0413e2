#pragma once
// What the results board asks of the championship manager ("championshipManager"): each call
// goes to the manager's own operation of that name.
#include <vector>

#include "game_base.h"

namespace vexa_game {

class championshipM;
struct _Championship;

// The manager on the scene object "championshipManager", or nullptr.
championshipM* findChampionshipManager(Engine& engine);
// Its current championship, or nullptr when the definitions lack it.
const _Championship* currentChampionship(const championshipM& m);

// Vexa_CalculateResult: adds one race's points, sorts the standings and hands them to the board.
void calculateChampionshipResult(championshipM& m, std::vector<int> listCarPosition, std::vector<int> listPoints);
// Vexa_Init_Championship: the championship again from its first track with empty scores.
void restartChampionship(championshipM& m);
// AsynchronousLoad: loads the championship's current track.
void loadChampionshipTrack(championshipM& m);

} // namespace vexa_game
