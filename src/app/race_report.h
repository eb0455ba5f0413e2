#pragma once
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace vexa_game {

// One car's result in a headless race.
struct CarResult {
    int position = 0;          // 1 = winner
    int slot = 0;              // roster slot, from 0
    std::string label;         // "Player 1", "AI 3", ...
    std::string car;           // the car's display name
    bool finished = false;
    float time = 0;            // s from the start, when finished
    std::string timeText;      // the game's clock format
    std::vector<float> lapTimes;
    float bestLap = 0;         // s; 0 when no lap was completed
    int respawns = 0;
    float wrongWayLongest = 0; // s, the longest time facing or driving against the route
    int wrongWayLong = 0;      // times that lasted longer than 3 s
};

struct RaceResult {
    std::string track;
    std::string mode;
    int laps = 0;
    uint32_t seed = 0;
    int players = 0;
    std::string difficulty;
    double simulatedSeconds = 0;
    double wallSeconds = 0;
    bool timedOut = false;
    std::vector<CarResult> cars;  // in finishing order
};

nlohmann::json toJson(const RaceResult& r);
void printStandings(std::ostream& out, const RaceResult& r);

// Across repeated races: win share per slot and per difficulty, mean lap time, respawns per race.
nlohmann::json summarise(const std::vector<RaceResult>& races);
void printSummary(std::ostream& out, const nlohmann::json& summary);

} // namespace vexa_game
