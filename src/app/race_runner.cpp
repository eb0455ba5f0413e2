#include "app/race_runner.h"

#include <chrono>
#include <cstring>

#include <nlohmann/json.hpp>

#include "ai/car_ai.h"
#include "app/autopilot.h"
#include "car/car_controller.h"
#include "game_components.h"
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

const char* kDifficulties[] = {"Easy", "Medium", "Expert"};
const char* kModes[] = {"Arcade", "TimeTrial", "Championship"};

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

uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}
uint64_t bits(float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

// The market names of the car templates ("Car_07" -> its table entry 7), when the table is there.
std::vector<std::string> carNames(const fs::path& root) {
    std::vector<std::string> names;
    try {
        const auto j = vexa::readJsonFile(root / "data/car_table.json", "data/car_table.json");
        for (const auto& c : j.at("cars")) names.push_back(c.at("name").get<std::string>());
    } catch (const std::exception&) {
    }
    return names;
}

std::string displayName(const std::string& object, const std::vector<std::string>& names) {
    if (object.rfind("Car_", 0) != 0 || object.size() == 4) return object;
    size_t index = 0;
    for (size_t i = 4; i < object.size(); ++i) {
        if (object[i] < '0' || object[i] > '9') return object;
        index = index * 10 + static_cast<size_t>(object[i] - '0');
        if (index >= names.size()) return object;
    }
    return names[index];
}

} // namespace

std::vector<std::string> carouselTracks(const fs::path& root) {
    std::vector<std::string> out;
    try {
        const auto j = vexa::readJsonFile(root / "data/carousel.json", "data/carousel.json");
        for (const auto& t : j.at("tracks")) out.push_back(t.get<std::string>());
    } catch (const std::exception&) {
    }
    return out;
}

int gridSlots(const fs::path& root, const std::string& sceneName) {
    try {
        const auto build = vexa::readJsonFile(root / "build.json", "build.json");
        for (const auto& s : build.at("scenes")) {
            if (s.at("name") != sceneName) continue;
            std::string file = s.at("file");
            // Follow templates until a track layout is named.
            for (int depth = 0; depth < 8; ++depth) {
                const auto scene = vexa::readJsonFile(root / file, file);
                if (scene.contains("track"))
                    return vexa::loadTrackLayout(root / scene["track"].get<std::string>()).grid.count;
                if (!scene.contains("template")) break;
                file = scene["template"].get<std::string>();
            }
        }
    } catch (const std::exception&) {
    }
    return 0;
}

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
    const int minCars = std::max(2, o.players);
    if (o.cars < minCars || (grid > 0 && o.cars > grid))
        return "--cars: " + std::to_string(o.cars) + "; allowed: " + std::to_string(minCars) + " to " +
               std::to_string(grid) + " on " + o.track;
    if (o.mode == "TimeTrial" && o.players > 1) return "--players: a time trial has one car; allowed: 0, 1";
    return std::nullopt;
}

RaceResult runRace(const RaceOptions& o, uint64_t* stateHash, const std::function<void(vexa::Engine&)>& afterFrame) {
    const auto wallStart = std::chrono::steady_clock::now();
    // Race scenes hold the engine's parts as well as the game's; only the first race registers them.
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
    vexa::App app(ao);
    Engine& e = app.engine();
    addTrackGenerator(e.module<vexa::AssetStore>());

    auto& prefs = prefsOf(e);
    prefs.setString(std::string(kWhich_GameMode), o.mode);
    prefs.setInt(std::string(kHowManyPlayers), std::max(1, o.players));
    prefs.setInt(std::string(kDifficultyChoise), difficultyIndex(o.difficulty));

    auto& keys = e.module<vexa::InputService>().emplaceDevice<vexa::ScriptedInputDevice>();
    app.loadFirstScene();

    Game_Manager* gm = e.findObjectOfType<Game_Manager>();
    LapCounter* lc = e.findObjectOfType<LapCounter>();
    if (gm) gm->howManyCarsInRace = o.cars;
    if (gm && gm->inventoryItemCar) drawComputerCars(prefs, *gm->inventoryItemCar, o.players, o.seed);
    if (lc && o.laps > 0) lc->lapNumber = o.laps;
    const int laps = lc ? lc->lapNumber : o.laps;
    const double limit = o.timeLimit > 0 ? o.timeLimit : 150.0 * std::max(1, laps) + 10;

    RaceResult result;
    result.track = o.track;
    result.mode = o.mode;
    result.laps = laps;
    result.seed = o.seed;
    result.players = o.players;
    result.difficulty = o.difficulty;

    std::vector<int> lastLap;
    std::vector<float> lapStart;
    std::vector<std::vector<float>> lapTimes;
    std::vector<int> respawns;
    std::vector<bool> wasRespawning;
    bool rosterReady = false;

    while (!e.quitRequested()) {
        e.frame(0.02);
        if (afterFrame) afterFrame(e);
        if (!gm || !lc) break;
        if (!rosterReady && gm->b_initDone && lc->initDone) {
            rosterReady = true;
            const size_t n = gm->list_Cars.size();
            lastLap.assign(n, 1);
            lapStart.assign(n, 0);
            lapTimes.assign(n, {});
            respawns.assign(n, 0);
            wasRespawning.assign(n, false);
            for (size_t i = 0; i < n; ++i) {
                CarController* car = gm->list_Cars[i];
                if (!car) continue;
                const bool human = static_cast<int>(i) < std::min(o.players, 2) && !car->isAI();
                if (o.players == 0 && !car->isAI() && car->carAI) {
                    // Every slot is AI: the human slot hands its car to the AI driver.
                    car->carAI->setEnabled(true);
                    car->b_AutoAcceleration = true;
                } else if (human && o.script.empty()) {
                    auto& pilot = car->gameObject().addComponent<Autopilot>();
                    pilot.car = car;
                    pilot.keys = &keys;
                }
            }
        }
        if (rosterReady) {
            for (size_t i = 0; i < gm->list_Cars.size(); ++i) {
                CarController* car = gm->list_Cars[i];
                if (!car) continue;
                for (size_t k = 0; k < lc->carController.size(); ++k) {
                    if (lc->carController[k] != car) continue;
                    const int lap = k < lc->carLap.size() ? lc->carLap[k] : 1;
                    // Cars drive on past the line once through; those laps are not the race's.
                    if (lap > lastLap[i] && static_cast<int>(lapTimes[i].size()) < laps) {
                        lapTimes[i].push_back(lc->Timer - lapStart[i]);
                        lapStart[i] = lc->Timer;
                        lastLap[i] = lap;
                    }
                }
                if (car->b_CarIsRespawning && !wasRespawning[i]) ++respawns[i];
                wasRespawning[i] = car->b_CarIsRespawning;
            }
            bool all = true;
            for (size_t k = 0; k < lc->carController.size(); ++k)
                if (lc->carController[k] && !(k < lc->raceFinished.size() && lc->raceFinished[k])) all = false;
            if (all && !lc->carController.empty()) break;
        }
        if (e.time().time > limit) {
            result.timedOut = true;
            break;
        }
    }

    result.simulatedSeconds = e.time().time;
    if (gm && lc) {
        const std::vector<std::string> names = carNames(e.module<vexa::AssetStore>().root());
        for (size_t i = 0; i < gm->list_Cars.size(); ++i) {
            CarController* car = gm->list_Cars[i];
            if (!car) continue;
            CarResult c;
            c.slot = static_cast<int>(i);
            c.label = static_cast<int>(i) < o.players ? "Player " + std::to_string(i + 1) : "AI " + std::to_string(i + 1);
            c.car = displayName(car->gameObject().name, names);
            for (size_t k = 0; k < lc->carController.size(); ++k) {
                if (lc->carController[k] != car) continue;
                c.finished = k < lc->raceFinished.size() && lc->raceFinished[k];
                c.time = k < lc->carTime.size() ? lc->carTime[k] : 0;
                c.position = k < lc->carPosition.size() ? lc->carPosition[k] : 0;
            }
            c.timeText = c.finished ? LapCounter::formatRaceClock(c.time) : "";
            c.lapTimes = i < lapTimes.size() ? lapTimes[i] : std::vector<float>{};
            // Laps turn over on the route a moment before the line; the last one ends on the line.
            if (c.finished && static_cast<int>(c.lapTimes.size()) == laps) {
                float before = 0;
                for (size_t l = 0; l + 1 < c.lapTimes.size(); ++l) before += c.lapTimes[l];
                c.lapTimes.back() = c.time - before;
            }
            for (float t : c.lapTimes)
                if (c.bestLap == 0 || t < c.bestLap) c.bestLap = t;
            c.respawns = i < respawns.size() ? respawns[i] : 0;
            result.cars.push_back(std::move(c));
        }
        // Finishers by time, then the rest by their standing.
        std::stable_sort(result.cars.begin(), result.cars.end(), [](const CarResult& a, const CarResult& b) {
            if (a.finished != b.finished) return a.finished;
            if (a.finished) return a.time < b.time;
            return a.position < b.position;
        });
        for (size_t i = 0; i < result.cars.size(); ++i) result.cars[i].position = static_cast<int>(i) + 1;
    }
    if (stateHash) {
        uint64_t h = 1469598103934665603ull;
        if (auto* world = e.findModule<vexa::PhysicsWorld>()) h = mix(h, world->stateHash());
        for (const auto& c : result.cars) {
            h = mix(h, bits(c.time));
            h = mix(h, static_cast<uint64_t>(c.slot));
        }
        h = mix(h, bits(static_cast<float>(result.simulatedSeconds)));
        *stateHash = h;
    }
    result.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return result;
}

} // namespace vexa_game
