#pragma once
// `vexa-racer race --championship N`: every track of a championship raced in order through the
// championship manager, each race scored as the results board scores it.
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/race_runner.h"
#include "championship/championship_race.h"

namespace vexa_game {

struct ChampionshipTrackResult {
    RaceResult race;
    ChampionshipRaceOutcome outcome;
};

struct ChampionshipRunResult {
    int championship = 0;
    std::string name;
    int trackCount = 0;
    std::vector<ChampionshipTrackResult> tracks;
    std::string state;  // "chamionnshipState" at the end
    double wallSeconds = 0;
};

// Checks the championship number and the options the championship's tracks must take.
std::optional<std::string> validateChampionship(const RaceOptions& o, int championship,
                                                const std::filesystem::path& assetsRoot);

// Races championship `championship`. With `difficultyGiven` every track is raced at the
// options' difficulty instead of its own.
// `afterTrack` sees the result so far after each track.
ChampionshipRunResult runChampionship(const RaceOptions& o, int championship, bool difficultyGiven,
                                      const std::function<void(const ChampionshipRunResult&)>& afterTrack = {});

nlohmann::json toJson(const ChampionshipRunResult& r);
// The race standings and the running championship table of track k.
void printChampionshipTrack(std::ostream& out, const ChampionshipRunResult& r, size_t k);
// The unlock decision and its message.
void printChampionshipEnd(std::ostream& out, const ChampionshipRunResult& r);

} // namespace vexa_game
