/*
 * Turns race results into JSON and into text tables, for one race or a batch. toJson and
 * printStandings each take one RaceResult and keep its car order, so both expect the cars already
 * sorted into finishing order. summarise folds many results into one JSON object, and printSummary
 * prints that object rather than the races, so the key names in those two functions have to change
 * together.
 */
#include "app/race_report.h"

#include <fmt/format.h>

#include <cmath>
#include <map>

namespace vexa_game {

using nlohmann::json;

// A car that did not finish gets a null time, and one without a completed lap a null best_lap, so
// that a reader cannot take the 0 in the struct for a real time.
json toJson(const RaceResult& r) {
    json cars = json::array();
    for (const CarResult& c : r.cars) {
        cars.push_back({{"position", c.position},
                        {"slot", c.slot},
                        {"label", c.label},
                        {"car", c.car},
                        {"finished", c.finished},
                        {"time", c.finished ? json(c.time) : json()},
                        {"time_text", c.timeText},
                        {"lap_times", c.lapTimes},
                        {"best_lap", c.bestLap > 0 ? json(c.bestLap) : json()},
                        {"respawns", c.respawns},
                        {"wrong_way_longest", c.wrongWayLongest},
                        {"wrong_way_over_3s", c.wrongWayLong}});
    }
    return {{"track", r.track},
            {"mode", r.mode},
            {"laps", r.laps},
            {"seed", r.seed},
            {"players", r.players},
            {"difficulty", r.difficulty},
            {"simulated_seconds", r.simulatedSeconds},
            {"wall_seconds", r.wallSeconds},
            {"stopped_at_time_limit", r.timedOut},
            {"cars", cars}};
}

// 0 stands for no completed lap and prints as a dash. With 62.3457 the floor gives 62.345, where
// formatting alone would round up to 62.346.
static std::string lapText(float s) {
    if (s <= 0) return "-";
    // Cut to the millisecond as the race clock does, so a one-lap race shows one figure twice.
    return fmt::format("{:.3f}s", std::floor(static_cast<double>(s) * 1000.0) / 1000.0);
}

void printStandings(std::ostream& out, const RaceResult& r) {
    out << fmt::format("{} - {} - {} lap{} - {} - seed {}{}\n", r.track, r.mode, r.laps, r.laps == 1 ? "" : "s",
                       r.difficulty, r.seed,
                       r.timedOut ? " - time limit reached" : "");
    // The heading and the rows below share the same column widths; change one format string and
    // the other has to follow.
    out << fmt::format("{:>3}  {:<10} {:<18} {:>12} {:>10} {:>8}\n", "Pos", "Driver", "Car", "Time", "Best lap",
                       "Respawns");
    for (const CarResult& c : r.cars)
        out << fmt::format("{:>3}  {:<10} {:<18} {:>12} {:>10} {:>8}\n", c.position, c.label, c.car,
                           c.finished ? c.timeText : "DNF", lapText(c.bestLap), c.respawns);
    out << fmt::format("simulated {:.1f} s in {:.2f} s\n", r.simulatedSeconds, r.wallSeconds);
}

// Four Medium races with one player, where slot 0 wins once, slot 2 twice and one race has no
// finisher, give slot shares of 0.25 and 0.5 and an AI share of 2 / 4 = 0.5. Slots without a win
// are left out.
json summarise(const std::vector<RaceResult>& races) {
    std::map<int, int> winsBySlot;
    std::map<std::string, std::pair<int, int>> winsByDifficulty;  // AI wins, races
    double lapSum = 0;
    int lapCount = 0;
    int respawns = 0;
    for (const RaceResult& r : races) {
        // Creates the entry on first sight, so a difficulty at which no AI car won is still
        // listed, with share 0.
        auto& d = winsByDifficulty[r.difficulty];
        ++d.second;
        for (const CarResult& c : r.cars) {
            respawns += c.respawns;
            for (float t : c.lapTimes) {
                lapSum += t;
                ++lapCount;
            }
            // Position 1 alone is no win: in a race that ran out of time the leading car holds it
            // without having finished.
            if (c.position == 1 && c.finished) {
                ++winsBySlot[c.slot];
                if (c.slot >= r.players) ++d.first;
            }
        }
    }
    // An empty batch divides by 1, which gives 0 respawns per race instead of a division by zero.
    const double n = races.empty() ? 1 : static_cast<double>(races.size());
    json slots = json::object();
    // The keys are strings and sort as text, so slot 10 comes before slot 2.
    for (auto [slot, wins] : winsBySlot) slots[std::to_string(slot)] = wins / n;
    json diffs = json::object();
    for (const auto& [name, wr] : winsByDifficulty) diffs[name] = wr.second ? static_cast<double>(wr.first) / wr.second : 0.0;
    return {{"races", races.size()},
            {"win_share_by_slot", slots},
            {"ai_win_share_by_difficulty", diffs},
            {"mean_lap_time", lapCount ? json(lapSum / lapCount) : json()},
            {"respawns_per_race", respawns / n}};
}

void printSummary(std::ostream& out, const json& s) {
    out << fmt::format("{} races\n", s["races"].get<size_t>());
    out << "win share by slot:";
    for (auto it = s["win_share_by_slot"].begin(); it != s["win_share_by_slot"].end(); ++it)
        out << fmt::format(" {}={:.0f}%", it.key(), it.value().get<double>() * 100);
    out << "\nAI win share by difficulty:";
    for (auto it = s["ai_win_share_by_difficulty"].begin(); it != s["ai_win_share_by_difficulty"].end(); ++it)
        out << fmt::format(" {}={:.0f}%", it.key(), it.value().get<double>() * 100);
    // The line above is still open, so each following text brings its own leading newline; without
    // a completed lap this line is dropped.
    if (!s["mean_lap_time"].is_null()) out << fmt::format("\nmean lap time {:.3f} s", s["mean_lap_time"].get<double>());
    out << fmt::format("\nrespawns per race {:.2f}\n", s["respawns_per_race"].get<double>());
}

} // namespace vexa_game
