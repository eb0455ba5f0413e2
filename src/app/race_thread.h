#pragma once
#include "app/race_runner.h"

namespace vexa_game {

// Runs one race like runRace, on a thread of its own that ends with the race; what the race
// throws is thrown here. A process that races many times in a row (`race --repeat`) does so to
// keep each race's memory from growing the next one's: with glibc, a thread keeps a cache of the
// blocks it freed last, outside the heap's free lists. Left on a thread that goes on, the cache's
// blocks stay between a finished race's freed memory and split it, so that the next race's large
// blocks (the physics pools) no longer fit there and the heap grows race after race. A thread that
// ends hands its cache back to the heap whole. Its allocations come from the process's one heap,
// as the calling thread's do, so that a single race needs no more memory than before.
RaceResult runRaceOnItsOwnThread(const RaceOptions& o);

} // namespace vexa_game
