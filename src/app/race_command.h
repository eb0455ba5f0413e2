#pragma once
#include <ostream>

#include "app/race_runner.h"

namespace vexa_game {

struct RaceCommand {
    RaceOptions race;
    bool json = false;
    int repeat = 1;
    bool listTracks = false;
    bool lapsGiven = false;
    int championship = -1;         // from 0: race that championship's tracks instead of one track
    bool difficultyGiven = false;  // a championship then races every track at that difficulty
};

// `vexa-racer race`: runs the races and prints them; 2 for wrong options. Broken content
// throws DataFileError.
int runRaceCommand(const RaceCommand& cmd, std::ostream& out, std::ostream& err);

} // namespace vexa_game
