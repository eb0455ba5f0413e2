/*
 * Races all tracks of one championship in a single engine and reports the outcome as text or JSON.
 * validateChampionship comes first, since runChampionship does not check its options itself. The
 * run creates the championship manager, then for each track waits for its scene, races it, and
 * hands the finishing order to the manager for scoring before the next track is requested. The
 * manager and the preferences carry the scores and settings from one race to the next. The
 * printing functions and toJson read only the finished result, so they need no engine.
 */
#include "app/race_championship.h"

#include <chrono>

#include <fmt/format.h>

#include "championship/championship_inventory.h"
#include "game_base.h"
#include "platform/app/app.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/json_read.h"
#include "platform/assets/scene_file.h"
#include "platform/input/input_service.h"
#include "platform/input/script_input_device.h"
#include "race/game_manager.h"
#include "state/pref_keys.h"
#include "state/scene_names.h"

namespace vexa_game {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The position in this array is the stored difficulty number, so the order must not change.
const char* kDifficultyNames[] = {"Easy", "Medium", "Expert"};

std::string difficultyName(int index) {
    // A number outside the table is shown as digits, so 5 gives "5".
    return index >= 0 && index < 3 ? kDifficultyNames[index] : std::to_string(index);
}

// The scene names of every championship of the shipped inventory.
std::vector<std::vector<std::string>> championshipTracks(const fs::path& root) {
    std::vector<std::vector<std::string>> out;
    const json j = vexa::readJsonFile(root / kChampionshipInventoryFile, kChampionshipInventoryFile);
    // A championship without "scenesName" becomes an empty list and keeps its index, so
    // validateChampionship can still name it by number. A missing "listOfChampionship" throws
    // instead.
    for (const json& c : j.at("listOfChampionship")) out.push_back(c.value("scenesName", std::vector<std::string>{}));
    return out;
}

// The manager on "championshipManager", made as the main menu makes it, with the shipped
// definitions (at one difficulty when asked) and championship `n` chosen.
championshipM& makeManager(Engine& e, int n, const RaceOptions& o, bool difficultyGiven) {
    auto inventory = e.module<vexa::AssetStore>().loadAsset<championshipInventory>(kChampionshipInventoryFile);
    if (difficultyGiven) {
        // The levels go into a copy, so the inventory handed out by the asset store keeps its own
        // difficulties.
        auto copy = std::make_shared<championshipInventory>(*inventory);
        // A difficulty that matches none of the names leaves the level at 0, which is Easy.
        int level = 0;
        for (int i = 0; i < 3; ++i)
            if (o.difficulty == kDifficultyNames[i]) level = i;
        // One level per track: a championship of four tracks at Expert gets {2, 2, 2, 2}.
        for (auto& c : copy->listOfChampionship) c.AI_Difficulty.assign(c.scenesName.size(), level);
        inventory = copy;
    }
    GameObject& obj = e.createObjectUnderConstruction(std::string(kObject_championshipManager), e.activeScene());
    auto& m = obj.addComponent<championshipM>();
    // Set while the object is still under construction, so the inventory is in place before the
    // frame below runs the manager's start.
    m.champInventory = inventory;
    e.finishConstruction(obj);
    e.frame(0.02);  // its start: kept across loads, the unlock state read
    m.currentSelectedChampionship = n;
    return m;
}

// Frames until the manager's background load has put `scene` in place (or the load is gone).
bool waitForTrack(Engine& e, const championshipM& m, const std::string& scene) {
    // At most 600 frames of 0.02 s, which is 12 s of engine time. Running out of frames or a quit
    // request gives false.
    for (int i = 0; i < 600 && !e.quitRequested(); ++i) {
        e.frame(0.02);
        // Both tests are needed: when two tracks in a row use the same scene, the name alone would
        // match before the new load is done.
        if (e.scenes().activeSceneName() == scene && m.trackLoad() && m.trackLoad()->isDone) return true;
    }
    return false;
}

// Keeps the order of r.cars, which settleChampionshipRace takes as the finishing order.
std::vector<int> finishingSlots(const RaceResult& r) {
    std::vector<int> slots;
    for (const CarResult& c : r.cars) slots.push_back(c.slot);
    return slots;
}

std::string labelOf(const RaceResult& r, int slot) {
    for (const CarResult& c : r.cars)
        if (c.slot == slot) return c.label;
    // Slots count from 0 and labels from 1, so an unlisted slot 2 is shown as "Slot 3".
    return "Slot " + std::to_string(slot + 1);
}

std::string unlockName(ChampionshipUnlock u) {
    switch (u) {
    case ChampionshipUnlock::NotFinishedOrLast: return "none-last-championship";
    case ChampionshipUnlock::AlreadyUnlocked: return "already-unlocked";
    case ChampionshipUnlock::OtherPlayerCount: return "no-decision";
    case ChampionshipUnlock::Unlocked: return "unlocked";
    case ChampionshipUnlock::NotWon: return "not-won";
    }
    return "";
}

} // namespace

// Returns the text of the first fault, or nothing when the championship can be raced.
std::optional<std::string> validateChampionship(const RaceOptions& o, int championship, const fs::path& root) {
    std::vector<std::vector<std::string>> tracks;
    try {
        tracks = championshipTracks(root);
    } catch (const std::exception& ex) {
        // A missing or malformed inventory becomes a fault text like the others, so the caller
        // needs no exception handling for it.
        return std::string(ex.what());
    }
    // Has to precede the indexing below, where a negative number would turn into a huge index.
    if (championship < 0 || championship >= static_cast<int>(tracks.size()))
        return fmt::format("--championship: no championship {}; allowed: 0 to {}", championship,
                           static_cast<int>(tracks.size()) - 1);
    const auto& list = tracks[static_cast<size_t>(championship)];
    if (list.empty()) return fmt::format("--championship: championship {} has no tracks", championship);
    for (const std::string& track : list) {
        // Every track is tested with the full set of options before any is raced, so an option
        // that only the last track refuses is reported at the start.
        RaceOptions each = o;
        each.track = track;
        each.mode = std::string(kGameMode_Championship);
        if (auto fault = validate(each, root)) return fault;
    }
    return std::nullopt;
}

// A track that fails to load ends the run early without an exception. The caller notices it
// because run.tracks is then shorter than trackCount.
ChampionshipRunResult runChampionship(const RaceOptions& options, int championship, bool difficultyGiven,
                                      const std::function<void(const ChampionshipRunResult&)>& afterTrack) {
    const auto wallStart = std::chrono::steady_clock::now();
    RaceOptions o = options;
    o.mode = std::string(kGameMode_Championship);
    // The app has to outlive the loop: the engine, the manager, the input device and the
    // championship pointer used below all depend on it. The returned result holds only values.
    const std::unique_ptr<vexa::App> app = openRaceEngine(o);
    Engine& e = app->engine();
    auto* keys = &e.module<vexa::InputService>().emplaceDevice<vexa::ScriptedInputDevice>();
    e.scenes().setBuildList(vexa::loadBuildList(e.module<vexa::AssetStore>()));
    championshipM& m = makeManager(e, championship, o, difficultyGiven);

    ChampionshipRunResult run;
    run.championship = championship;
    const _Championship* c = m.currentChampionship();
    run.name = c ? c->championshipName : "";
    run.trackCount = m.trackCount();
    // As the press-any-key page does: the championship from its first track with empty scores.
    m.Vexa_Init_Championship();
    const int players = prefsOf(e).getInt(std::string(kHowManyPlayers), 1);
    // The first track is not requested here, because the manager is already expected to be loading
    // it after Vexa_Init_Championship. A null championship skips the loop.
    for (int k = 0; c && k < static_cast<int>(c->scenesName.size()); ++k) {
        if (k > 0) m.Vexa_LoadASceneWhenPlayIsPressed_MainMenu();  // the results board's next-track button
        const std::string scene = c->scenesName[static_cast<size_t>(k)];
        if (!waitForTrack(e, m, scene)) break;
        ChampionshipTrackResult t;
        t.race = raceLoadedScene(*app, keys, o, k == 0);
        // Read back from the preferences, since without a given difficulty each track may be raced
        // at its own level, which the options do not show.
        t.race.difficulty = difficultyName(prefsOf(e).getInt(std::string(kDifficultyChoise), 0));
        // Settle the race before the next pass requests another track, so its points are in the
        // standings by then.
        t.outcome = settleChampionshipRace(m, finishingSlots(t.race), players);
        run.tracks.push_back(std::move(t));
        // The race just run is the last entry of run.tracks. The fields state and wallSeconds are
        // set only after the loop, so the callback sees them empty and zero.
        if (afterTrack) afterTrack(run);
    }
    run.state = prefsOf(e).getString(std::string(kChamionnshipState));
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return run;
}

json toJson(const ChampionshipRunResult& r) {
    json tracks = json::array();
    for (const ChampionshipTrackResult& t : r.tracks) {
        json points = json::array();
        // listCarPosition holds slots in finishing order and listPoints runs parallel to it: entry
        // 0 is position 1 and its points.
        for (size_t i = 0; i < t.outcome.race.listCarPosition.size(); ++i) {
            const int slot = t.outcome.race.listCarPosition[i];
            points.push_back({{"position", i + 1}, {"slot", slot}, {"label", labelOf(t.race, slot)},
                              {"points", t.outcome.race.listPoints[i]}});
        }
        json table = json::array();
        for (size_t j = 0; j < t.outcome.standings.carName.size(); ++j) {
            // carName holds slot numbers, not text, so the label comes from the race's own car
            // list. carPoints is read at the same index.
            const int slot = t.outcome.standings.carName[j];
            table.push_back({{"rank", j + 1}, {"slot", slot}, {"label", labelOf(t.race, slot)},
                             {"total", t.outcome.standings.carPoints[j]}});
        }
        tracks.push_back({{"race", toJson(t.race)}, {"points", points}, {"standings", table}});
    }
    json out = {{"championship", r.championship}, {"name", r.name}, {"track_count", r.trackCount}, {"tracks", tracks},
                {"finished", !r.tracks.empty() && r.tracks.back().outcome.finished},
                {"chamionnshipState", r.state}, {"wall_seconds", r.wallSeconds}};
    // Only the last track's outcome is asked for the unlock decision. Without one, both keys are
    // still written as null, so a reader can count on them.
    if (!r.tracks.empty() && r.tracks.back().outcome.unlock) {
        const ChampionshipUnlock u = *r.tracks.back().outcome.unlock;
        out["unlock"] = unlockName(u);
        out["message"] = unlockMessage(u);
    } else {
        out["unlock"] = nullptr;
        out["message"] = nullptr;
    }
    return out;
}

// k counts from 0 and must be below r.tracks.size(); it is not checked here.
void printChampionshipTrack(std::ostream& out, const ChampionshipRunResult& r, size_t k) {
    const ChampionshipTrackResult& t = r.tracks[k];
    out << fmt::format("{} - track {}/{}\n", r.name, k + 1, r.trackCount);
    printStandings(out, t.race);
    const auto& race = t.outcome.race;
    out << fmt::format("{} after {}\n", t.outcome.finished ? "Final Result" : "Global Result", t.race.track);
    out << fmt::format("{:>4}  {:<10} {:>6} {:>6}\n", "Rank", "Driver", "Race", "Total");
    for (size_t j = 0; j < t.outcome.standings.carName.size(); ++j) {
        const int slot = t.outcome.standings.carName[j];
        // The table runs in standings order but the points in finishing order, so they are matched
        // by slot. If slot 3 finished second, its points are listPoints[1]. A slot not found in
        // the race shows +0.
        int won = 0;
        for (size_t i = 0; i < race.listCarPosition.size(); ++i)
            if (race.listCarPosition[i] == slot) won = race.listPoints[i];
        out << fmt::format("{:>4}  {:<10} {:>6} {:>6}\n", j + 1, labelOf(t.race, slot), "+" + std::to_string(won),
                           t.outcome.standings.carPoints[j]);
    }
}

void printChampionshipEnd(std::ostream& out, const ChampionshipRunResult& r) {
    // An early stop and a last track without an unlock decision are reported the same way.
    if (r.tracks.empty() || !r.tracks.back().outcome.unlock) {
        out << "championship not finished\n";
        return;
    }
    const ChampionshipUnlock u = *r.tracks.back().outcome.unlock;
    const std::string line = unlockMessage(u);
    // An empty message drops the dash too, leaving just the name of the decision.
    out << fmt::format("unlock: {}{}\n", unlockName(u), line.empty() ? "" : " - " + line);
    out << fmt::format("chamionnshipState: {}\n", r.state);
}

} // namespace vexa_game
