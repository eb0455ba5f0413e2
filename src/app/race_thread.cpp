#include "app/race_thread.h"

#include <exception>
#include <thread>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace vexa_game {

RaceResult runRaceOnItsOwnThread(const RaceOptions& o) {
#ifdef __GLIBC__
    // One heap for every thread: a heap of its own would hold the race's freed pages beside the
    // process's own.
    mallopt(M_ARENA_MAX, 1);
#endif
    RaceResult result;
    std::exception_ptr failure;
    std::thread race([&] {
        try {
            result = runRace(o);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    race.join();
    if (failure) std::rethrow_exception(failure);
    return result;
}

} // namespace vexa_game
