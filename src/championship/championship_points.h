#pragma once
// Championship scoring shared by the results board, the championship manager and the headless
// championship: a race of N cars gives position p (1 = winner) N + 1 - p points.
#include <vector>

namespace vexa_game {

int championshipPoints(int carsInRace, int position);

// One race as the results board hands it over: the roster slot of each finishing position in
// order, and the points of that position.
struct RaceScoring {
    std::vector<int> listCarPosition;
    std::vector<int> listPoints;
};

// Scores a finishing order (roster slots, winner first) of a race of that many cars.
RaceScoring scoreFinishingOrder(const std::vector<int>& slotsInFinishingOrder);

} // namespace vexa_game
