// Lap counter: the career rewards and the finish pop-up arrive with the race end.
#include "race/lap_counter.h"

namespace vexa_game {

void LapCounter::FinishGame() {}

void LapCounter::Key() {}

} // namespace vexa_game
