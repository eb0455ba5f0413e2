/*
 * Runs one race on a headless engine and turns it into a RaceResult. runRace opens the engine,
 * adds the scripted key device, loads the track and hands over to raceLoadedScene, which applies
 * the options to the scene, runs frames until the cars are through or the time limit comes, then
 * collects, sorts and hashes the results. The respawn and wrong-way counters are fed during the
 * frames and read after the last one. Nothing on that path checks the options, so validate has to
 * be called before.
 */
#include "app/race_runner.h"

#include <chrono>
#include <cstring>

#include <nlohmann/json.hpp>

#include "app/carousel_list.h"
#include "app/wrong_way_watch.h"
#include "car/car_controller.h"
#include "car/car_table.h"
#include "game_components.h"
#include "game_ui_actions.h"
#include "platform/app/app.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/scene_file.h"
#include "platform/input/input_service.h"
#include "platform/input/script_input_device.h"
#include "platform/physics/physics_world.h"
#include "platform/track/track_layout.h"
#include "race/computer_cars.h"
#include "race/game_manager.h"
#include "race/lap_counter.h"
#include "race/track/track_builder.h"
#include "state/pref_keys.h"

namespace vexa_game {

namespace fs = std::filesystem;

namespace {

// The index is what openRaceEngine stores as the difficulty preference, so the order counts: Easy
// 0, Medium 1, Expert 2.
const char* kDifficulties[] = {"Easy", "Medium", "Expert"};
const char* kModes[] = {"Arcade", "TimeTrial", "Championship"};

// The match is exact, case included; -1 means unknown, which validate turns into a refusal.
int difficultyIndex(const std::string& d) {
    for (int i = 0; i < 3; ++i)
        if (d == kDifficulties[i]) return i;
    return -1;
}

std::string join(const std::vector<std::string>& v) {
    std::string s;
    for (const auto& x : v) s += (s.empty() ? "" : ", ") + x;
    return s;
}

// Folds v into h. Each step builds on the hash so far, so the same values in another order give
// another result.
uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}
// The exact bit pattern, so that times differing only in the last bit still hash differently. The
// memcpy reads it without breaking the aliasing rules.
uint64_t bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

} // namespace

// Finds the scene by name in build.json and takes the first track layout on its template chain, so
// a scene's own track wins over its template's. An unknown scene, a chain without a layout and a
// file that fails to load all give 0, and validate then sets no upper limit on the cars.
int gridSlots(const fs::path& root, const std::string& sceneName) {
    try {
        const auto build = vexa::readJsonFile(root / "build.json", "build.json");
        for (const auto& s : build.at("scenes")) {
            if (s.at("name") != sceneName) continue;
            std::string file = s.at("file");
            // Follow templates until a track layout is named; the race itself reports bad paths.
            for (int depth = 0; depth < 8 && vexa::isAssetPath(file); ++depth) {
                const auto scene = vexa::readJsonFile(root / file, file);
                if (scene.contains("track")) {
                    const std::string track = scene["track"].get<std::string>();
                    return vexa::isAssetPath(track) ? vexa::loadTrackLayout(root / track).grid.count : 0;
                }
                if (!scene.contains("template")) break;
                // The template's path is again relative to the assets root. Templates that name
                // each other in a circle end at the depth limit of 8.
                file = scene["template"].get<std::string>();
            }
        }
    } catch (const std::exception&) {
    }
    return 0;
}

// Stops at the first fault, so the order of the checks decides which one is reported. Later checks
// build on earlier ones: the grid is looked up only for a track known to exist.
std::optional<std::string> validate(const RaceOptions& o, const fs::path& root) {
    const auto tracks = carouselTracks(root);
    if (std::find(tracks.begin(), tracks.end(), o.track) == tracks.end())
        return "--track: no track '" + o.track + "'; tracks: " + join(tracks);
    bool modeOk = false;
    for (const char* m : kModes) modeOk = modeOk || o.mode == m;
    if (!modeOk) return "--mode: '" + o.mode + "' is not a mode; allowed: Arcade, TimeTrial, Championship";
    if (difficultyIndex(o.difficulty) < 0)
        return "--difficulty: '" + o.difficulty + "' is not a difficulty; allowed: Easy, Medium, Expert";
    if (o.players < 0 || o.players > 2)
        return "--players: " + std::to_string(o.players) + " is not allowed; allowed: 0, 1, 2";
    if (o.laps < 0) return "--laps: " + std::to_string(o.laps) + " is below 1; allowed: 1 or more";
    const int grid = gridSlots(root, o.track);
    // On a grid of 8, 9 cars are refused and 2 to 8 pass; with an unknown grid (0) only the
    // minimum applies.
    const int minCars = std::max(2, o.players);
    if (o.cars < minCars || (grid > 0 && o.cars > grid))
        return "--cars: " + std::to_string(o.cars) + "; allowed: " + std::to_string(minCars) + " to " +
               std::to_string(grid) + " on " + o.track;
    if (o.mode == "TimeTrial" && o.players > 1) return "--players: a time trial has one car; allowed: 0, 1";
    return std::nullopt;
}

std::unique_ptr<vexa::App> openRaceEngine(const RaceOptions& o) {
    // 1. A headless engine on the fixed step with the race's seed, and the choices a menu would store.
    registerGameComponents();
    vexa::AppOptions ao;
    ao.headless = true;
    ao.sound = false;
    ao.fixedFrameTime = 0.02;  // one physics step per frame
    ao.seed = o.seed;
    ao.prefs = o.prefs;
    ao.assets = o.assets;
    ao.inputScript = o.script;
    ao.scene = o.track;
    ao.logToStderr = true;
    auto app = std::make_unique<vexa::App>(ao);
    app->engine().log().setQuiet(!o.verbose);
    Engine& e = app->engine();
    prepareGameEngine(e);
    auto& prefs = prefsOf(e);
    prefs.setString(std::string(kWhich_GameMode), o.mode);
    // The stored count is at least 1 even for an all-AI race; configureRace tells the two apart by
    // setting humanSlotDrivers.ai when players is 0.
    prefs.setInt(std::string(kHowManyPlayers), std::max(1, o.players));
    prefs.setInt(std::string(kDifficultyChoise), difficultyIndex(o.difficulty));
    return app;
}

namespace {

// The race scene's managers once the track is loaded; either may be missing from a broken scene.
struct LoadedRace {
    Game_Manager* gm = nullptr;
    LapCounter* lc = nullptr;
    vexa::ScriptedInputDevice* keys = nullptr;  // the autopilot presses its keys here
    // The count really raced, once the options are applied; the default time limit is worked out
    // from it.
    int laps = 0;
};

// How often each roster slot started a respawn.
struct RespawnCount {
    std::vector<int> count;
    std::vector<bool> respawning;

    // Counts the change from driving to respawning, not the frames spent in it: off, on, on, off,
    // on makes 2. It therefore has to see the cars frame by frame.
    void watch(const std::vector<CarController*>& cars) {
        count.resize(cars.size(), 0);
        respawning.resize(cars.size(), false);
        for (size_t i = 0; i < cars.size(); ++i) {
            if (!cars[i]) continue;
            if (cars[i]->b_CarIsRespawning && !respawning[i]) ++count[i];
            respawning[i] = cars[i]->b_CarIsRespawning;
        }
    }
    int of(size_t slot) const { return slot < count.size() ? count[slot] : 0; }
};

LoadedRace configureRace(Engine& e, vexa::ScriptedInputDevice* keys, const RaceOptions& o, bool drawCars) {
    // 2. The track scene just loaded, with what the options say and a scene does not store: the
    //    roster size and its human drivers, the computer cars drawn from the seed and the lap count.
    LoadedRace r;
    r.keys = keys;
    r.gm = Game_Manager::instance;  // the one that stays: a second manager destroys itself at its awake
    r.lc = e.findObjectOfType<LapCounter>();
    if (r.gm) {
        r.gm->howManyCarsInRace = o.cars;
        // The roster gives the human slots to the AI driver when no one plays, else to the autopilot
        // unless an input script plays them.
        r.gm->humanSlotDrivers.ai = o.players == 0;
        if (o.script.empty()) r.gm->humanSlotDrivers.autopilotKeys = r.keys;
    }
    if (drawCars && r.gm && r.gm->inventoryItemCar)
        drawComputerCars(prefsOf(e), *r.gm->inventoryItemCar, o.players, o.seed);
    // With laps at 0 the scene's own count stays, and the next line reads it back for the report
    // and the time limit.
    if (r.lc && o.laps > 0) r.lc->lapNumber = o.laps;
    r.laps = r.lc ? r.lc->lapNumber : o.laps;
    return r;
}

// Missing cars are skipped, and a car with no raceFinished entry yet counts as still racing. An
// empty list gives false, or the race would end before any car is tracked.
bool everyTrackedCarIsThrough(const LapCounter& lc) {
    for (size_t k = 0; k < lc.carController.size(); ++k)
        if (lc.carController[k] && !(k < lc.raceFinished.size() && lc.raceFinished[k])) return false;
    return !lc.carController.empty();
}

// Without a given limit, 3 laps allow 150 * 3 + 10 = 460 simulated seconds. A quit request or a
// missing manager also returns true, so false means the time limit and nothing else.
bool runFrames(Engine& e, const LoadedRace& r, const RaceOptions& o, RespawnCount& respawns,
               WrongWayWatch& wrongWay, const std::function<void(Engine&)>& afterFrame) {
    // 4. Frames until every tracked car is through; returns false when the time limit came first.
    const double limit = o.timeLimit > 0 ? o.timeLimit : 150.0 * std::max(1, r.laps) + 10;
    const double start = e.time().time;
    while (!e.quitRequested()) {
        // The same 0.02 s as fixedFrameTime in openRaceEngine and the dt passed to wrongWay below;
        // if they differ, the wrong-way times are no longer simulated seconds.
        e.frame(0.02);
        if (afterFrame) afterFrame(e);
        if (!r.gm || !r.lc) break;
        // Until both managers have finished their setup the car lists are not read, though the
        // time spent already counts towards the limit.
        if (r.gm->b_initDone && r.lc->initDone) {
            respawns.watch(r.gm->list_Cars);
            wrongWay.watch(r.gm->list_Cars, 0.02f);
            if (everyTrackedCarIsThrough(*r.lc)) break;
        }
        // Tested after the finish, so a last car that gets through on the very frame that passes
        // the limit still ends the race normally.
        if (e.time().time - start > limit) return false;
    }
    return true;
}

// The roster slot and the lap counter's index k are separate numberings, so the car is looked up
// by pointer. A car the lap counter does not hold stays unfinished with no laps.
CarResult carResult(const CarController& car, size_t slot, const LapCounter& lc, const RaceOptions& o,
                    const CarTable& names) {
    CarResult c;
    c.slot = static_cast<int>(slot);
    // Numbers run on through the roster: with one player, slot 0 is "Player 1" and slot 1 is "AI
    // 2".
    c.label = c.slot < o.players ? "Player " + std::to_string(slot + 1) : "AI " + std::to_string(slot + 1);
    c.car = names.displayName(car.gameObject().name);
    for (size_t k = 0; k < lc.carController.size(); ++k) {
        if (lc.carController[k] != &car) continue;
        c.finished = k < lc.raceFinished.size() && lc.raceFinished[k];
        c.time = k < lc.carTime.size() ? lc.carTime[k] : 0;
        c.position = k < lc.carPosition.size() ? lc.carPosition[k] : 0;
        c.lapTimes = lc.lapTimes(k);
    }
    c.timeText = c.finished ? LapCounter::formatRaceClock(c.time) : "";
    // 0 means no lap seen yet, so the first lap is taken whatever its length.
    for (float t : c.lapTimes)
        if (c.bestLap == 0 || t < c.bestLap) c.bestLap = t;
    return c;
}

void collectResults(RaceResult& result, Engine& e, const LoadedRace& r, const RaceOptions& o,
                    const RespawnCount& respawns, const WrongWayWatch& wrongWay) {
    // 5. One line per roster car: finishers by time, then the rest by their standing.
    const CarTable names = CarTable::load(e.module<vexa::AssetStore>().root());
    // The index i is also the slot in both counters, so a missing car is skipped without shifting
    // the ones after it.
    for (size_t i = 0; i < r.gm->list_Cars.size(); ++i) {
        const CarController* car = r.gm->list_Cars[i];
        if (!car) continue;
        CarResult c = carResult(*car, i, *r.lc, o, names);
        c.respawns = respawns.of(i);
        c.wrongWayLongest = wrongWay.longest(i);
        c.wrongWayLong = wrongWay.longEpisodes(i);
        result.cars.push_back(std::move(c));
    }
    // The stable sort leaves cars with equal times in roster order.
    std::stable_sort(result.cars.begin(), result.cars.end(), [](const CarResult& a, const CarResult& b) {
        if (a.finished != b.finished) return a.finished;
        if (a.finished) return a.time < b.time;
        return a.position < b.position;
    });
    // Replaces the lap counter's standing, which the sort has just used, with the final place from
    // 1.
    for (size_t i = 0; i < result.cars.size(); ++i) result.cars[i].position = static_cast<int>(i) + 1;
}

// Cars are mixed in finishing order, so this has to run after collectResults. The wall time stays
// out, as it differs between runs of the same race.
uint64_t raceStateHash(Engine& e, const RaceResult& result) {
    // 6. The world's state with every car's time and slot and the simulated time.
    uint64_t h = 1469598103934665603ull;
    if (auto* world = e.findModule<vexa::PhysicsWorld>()) h = mix(h, world->stateHash());
    for (const auto& c : result.cars) {
        h = mix(h, bits(c.time));
        h = mix(h, static_cast<uint64_t>(c.slot));
    }
    return mix(h, bits(static_cast<float>(result.simulatedSeconds)));
}

} // namespace

RaceResult raceLoadedScene(vexa::App& app, vexa::ScriptedInputDevice* keys, const RaceOptions& o, bool drawCars,
                           uint64_t* stateHash, const std::function<void(vexa::Engine&)>& afterFrame) {
    const auto wallStart = std::chrono::steady_clock::now();
    Engine& e = app.engine();
    const LoadedRace scene = configureRace(e, keys, o, drawCars);

    RaceResult result;
    result.track = e.scenes().activeSceneName();
    result.mode = o.mode;
    result.laps = scene.laps;
    result.seed = o.seed;
    result.players = o.players;
    result.difficulty = o.difficulty;

    RespawnCount respawns;
    WrongWayWatch wrongWay;
    // Time is measured from here because the engine's clock need not start at 0 when a caller
    // loads the scene itself.
    const double start = e.time().time;
    result.timedOut = !runFrames(e, scene, o, respawns, wrongWay, afterFrame);
    result.simulatedSeconds = e.time().time - start;
    // Without both managers the result keeps an empty car list; the hash and the times are still
    // filled in.
    if (scene.gm && scene.lc) collectResults(result, e, scene, o, respawns, wrongWay);
    if (stateHash) *stateHash = raceStateHash(e, result);
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
}

RaceResult runRace(const RaceOptions& o, uint64_t* stateHash, const std::function<void(vexa::Engine&)>& afterFrame) {
    const auto wallStart = std::chrono::steady_clock::now();
    const std::unique_ptr<vexa::App> app = openRaceEngine(o);
    // The device belongs to this engine, so the pointer must not outlive app, which is destroyed
    // on return.
    auto* keys = &app->engine().module<vexa::InputService>().emplaceDevice<vexa::ScriptedInputDevice>();
    app->loadFirstScene();
    RaceResult result = raceLoadedScene(*app, keys, o, true, stateHash, afterFrame);
    // The report names the track as it was asked for, and the wall time is replaced by one that
    // includes opening the engine and loading the scene.
    result.track = o.track;
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
}

} // namespace vexa_game
