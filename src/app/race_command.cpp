/*
 * Carries out the race command: it lists the tracks, runs a championship, or runs one race or a
 * series with rising seeds. Options are checked before anything is raced. The exit status is 0 for
 * a completed command, 2 for refused options and 1 for a championship track that did not load.
 * Results go to out and complaints to err, so with JSON asked for, out holds a single document.
 */
#include "app/race_command.h"

#include <fmt/format.h>

#ifdef __GLIBC__
#include <malloc.h>
#endif

#include "app/race_championship.h"
#include "app/race_thread.h"
#include "platform/assets/assets_root.h"

namespace vexa_game {

namespace {

int runChampionshipCommand(const RaceCommand& cmd, const std::filesystem::path& root, std::ostream& out,
                           std::ostream& err) {
    if (!cmd.race.track.empty()) {
        err << "vexa-racer: --track: a championship names its own tracks; drop --track or --championship\n";
        return 2;
    }
    if (cmd.repeat != 1) {
        err << "vexa-racer: --repeat: a championship is raced once; drop --repeat\n";
        return 2;
    }
    // Comes before the engine is opened, so a bad option on any track costs no racing time.
    if (auto fault = validateChampionship(cmd.race, cmd.championship, root)) {
        err << "vexa-racer: " << *fault << "\n";
        return 2;
    }
    const ChampionshipRunResult run =
        runChampionship(cmd.race, cmd.championship, cmd.difficultyGiven, [&](const ChampionshipRunResult& r) {
            const RaceResult& race = r.tracks.back().race;
            if (race.timedOut)
                err << fmt::format("vexa-racer: {} seed {}: stopped at the time limit after {:.0f} s of racing, "
                                   "before every car finished\n",
                                   race.track, race.seed, race.simulatedSeconds);
            if (!cmd.json) {
                printChampionshipTrack(out, r, r.tracks.size() - 1);
                out << "\n";
            }
        });
    // A short list means that a load failed. The missing track is counted from 1: with two races
    // done, the message names track 3. No JSON is written in this case.
    if (run.tracks.size() != static_cast<size_t>(run.trackCount)) {
        err << fmt::format("vexa-racer: championship {}: track {} did not load\n", cmd.championship,
                           run.tracks.size() + 1);
        return 1;
    }
    if (cmd.json) out << toJson(run).dump(2) << "\n";
    else printChampionshipEnd(out, run);
    return 0;
}

} // namespace

int runRaceCommand(const RaceCommand& cmd, std::ostream& out, std::ostream& err) {
    const auto root = vexa::findAssetsRoot(cmd.race.assets);
    // Listing comes before the option checks, so it works whatever the race options hold.
    if (cmd.listTracks) {
        for (const auto& t : carouselTracks(root)) out << t << "\n";
        return 0;
    }
    RaceOptions o = cmd.race;
    // The lap count is tested only when the user gave one; otherwise the value already in the
    // options goes on to validate.
    if (cmd.lapsGiven && o.laps < 1) {
        err << "vexa-racer: --laps: " << o.laps << " is below 1; allowed: 1 or more\n";
        return 2;
    }
    // A negative number means that no championship was asked for. The branch comes before the
    // repeat check because a championship has its own rule for it.
    if (cmd.championship >= 0) return runChampionshipCommand(cmd, root, out, err);
    if (cmd.repeat < 1) {
        err << "vexa-racer: --repeat: " << cmd.repeat << " is below 1; allowed: 1 or more\n";
        return 2;
    }
    if (auto fault = validate(o, root)) {
        err << "vexa-racer: " << *fault << "\n";
        return 2;
    }
    std::vector<RaceResult> races;
    races.reserve(static_cast<size_t>(cmd.repeat)); // one block from the start, not regrown between races
    for (int i = 0; i < cmd.repeat; ++i) {
        // Counted from the command's seed, not from the previous race: seed 7 with three repeats
        // gives 7, 8 and 9, so each race can be run again alone.
        o.seed = cmd.race.seed + static_cast<uint32_t>(i);
        races.push_back(runRaceOnItsOwnThread(o));
#ifdef __GLIBC__
        // The pages the race freed go back to the system now rather than when the allocator sees fit.
        malloc_trim(0);
#endif
        // A batch user reading only the JSON or the exit status still hears of it.
        if (races.back().timedOut)
            err << fmt::format("vexa-racer: {} seed {}: stopped at the time limit after {:.0f} s of racing, before "
                               "every car finished\n",
                               o.track, o.seed, races.back().simulatedSeconds);
        if (!cmd.json) {
            printStandings(out, races.back());
            if (cmd.repeat > 1) out << "\n";
        }
    }
    if (cmd.json) {
        // One race is written as a bare object, several as "races" plus "summary". front() has an
        // element because repeat is at least 1 here.
        if (cmd.repeat == 1) {
            out << toJson(races.front()).dump(2) << "\n";
        } else {
            nlohmann::json all = nlohmann::json::array();
            for (const auto& r : races) all.push_back(toJson(r));
            out << nlohmann::json{{"races", all}, {"summary", summarise(races)}}.dump(2) << "\n";
        }
    } else if (cmd.repeat > 1) {
        printSummary(out, summarise(races));
    }
    // A race stopped at the time limit still ends in status 0; the message on err tells of it.
    return 0;
}

} // namespace vexa_game
