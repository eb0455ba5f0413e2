/*
 * Turns a finishing order into points that fall by one per place, so four cars earn 4, 3, 2 and 1;
 * an empty order gives two empty lists.
 */
#include "championship/championship_points.h"

#include <cstddef>

namespace vexa_game {

int championshipPoints(int carsInRace, int position) { return carsInRace + 1 - position; }

RaceScoring scoreFinishingOrder(const std::vector<int>& slotsInFinishingOrder) {
    RaceScoring s;
    const int n = static_cast<int>(slotsInFinishingOrder.size());
    for (int i = 0; i < n; ++i) {
        s.listCarPosition.push_back(slotsInFinishingOrder[static_cast<std::size_t>(i)]);
        s.listPoints.push_back(championshipPoints(n, i + 1));
    }
    return s;
}

} // namespace vexa_game
