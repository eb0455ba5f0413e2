#pragma once
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/carousel_list.h"
#include "app/race_report.h"

namespace vexa {
class App;
class Engine;
class ScriptedInputDevice;
}

namespace vexa_game {

// What `vexa-racer race` was asked for.
struct RaceOptions {
    std::string track;
    std::string mode = "Arcade";
    int players = 1;            // human slots driven by the autopilot; 0 = all AI
    int cars = 4;               // roster slots
    std::string difficulty = "Medium";
    int laps = 0;               // 0 = the track's own lap count; below 0 is refused
    uint32_t seed = 1;
    std::optional<std::filesystem::path> prefs;
    std::string assets;
    double timeLimit = 0;       // simulated s; 0 = 150 s per lap
    std::string script;         // input script for the human slots instead of the autopilot
    bool verbose = false;       // the game's console lines to stderr too; problems go there always
};

// Start positions of a track scene (its layout's grid), or 0 when unknown.
int gridSlots(const std::filesystem::path& assetsRoot, const std::string& sceneName);

// Checks the options; on a fault returns one line naming the option, what was
// given and what is allowed.
std::optional<std::string> validate(const RaceOptions& o, const std::filesystem::path& assetsRoot);

// A headless engine on the fixed step with the race's seed, and the choices a menu would store;
// no scene loaded yet.
std::unique_ptr<vexa::App> openRaceEngine(const RaceOptions& o);

// Races the track scene just loaded in `app` (its first frame not yet run) to its end. The
// autopilot presses `keys`; `drawCars` draws the computer cars as the selection page would.
RaceResult raceLoadedScene(vexa::App& app, vexa::ScriptedInputDevice* keys, const RaceOptions& o, bool drawCars,
                           uint64_t* stateHash = nullptr, const std::function<void(vexa::Engine&)>& afterFrame = {});

// Runs one race at full speed with the fixed step and reports it. `stateHash`,
// when given, receives a hash of the race state at the end; `afterFrame`, when
// given, sees the running engine after every frame (benchmarks read it).
RaceResult runRace(const RaceOptions& o, uint64_t* stateHash = nullptr,
                   const std::function<void(vexa::Engine&)>& afterFrame = {});

} // namespace vexa_game
