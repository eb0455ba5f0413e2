// vexa-racer: the game, and its sub-commands for headless races and the preference store.
#include <CLI/CLI.hpp>

#include <iostream>
#include <random>

#include "app/race_command.h"
#include "game_components.h"
#include "platform/app/app.h"
#include "platform/app/window.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/data_file_error.h"
#include "platform/input/input_script.h"
#include "platform/input/pad_list.h"
#include "platform/core/engine.h"
#include "platform/prefs/pref_module.h"
#include "platform/prefs/prefs_command.h"
#include "platform/prefs/prefs_path.h"
#include "race/computer_cars.h"
#include "race/game_manager.h"
#include "race/track/track_builder.h"
#include "state/pref_keys.h"

namespace {

// `prefs` takes its words as given so values like -5 are not read as options.
int runPrefs(std::vector<std::string> words, const std::optional<std::filesystem::path>& prefs) {
    bool json = false;
    std::optional<std::filesystem::path> path = prefs;
    std::vector<std::string> args;
    for (size_t i = 0; i < words.size(); ++i) {
        if (words[i] == "--json") json = true;
        else if (words[i] == "--prefs" && i + 1 < words.size()) path = words[++i];
        else if (words[i].rfind("--prefs=", 0) == 0) path = words[i].substr(8);
        else args.push_back(words[i]);
    }
    return vexa::runPrefsCommand(vexa::resolvePrefsPath(path), args, json, std::cout, std::cerr);
}

// "1280x720" -> 1280, 720.
bool parseWindowSize(const std::string& text, int& width, int& height) {
    const size_t x = text.find('x');
    if (x == std::string::npos) return false;
    try {
        size_t used = 0;
        const int w = std::stoi(text.substr(0, x), &used);
        if (used != x) return false;
        const std::string rest = text.substr(x + 1);
        const int h = std::stoi(rest, &used);
        if (used != rest.size()) return false;
        if (w < 16 || h < 16 || w > 16384 || h > 16384) return false;
        width = w;
        height = h;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// What the menus would have stored before a race: a windowed run started
// straight at a track races in Arcade with one human unless told otherwise.
void storeRaceSettings(vexa::PrefStore& prefs, int players) {
    using namespace vexa_game;
    if (prefs.getString(std::string(kWhich_GameMode)).empty())
        prefs.setString(std::string(kWhich_GameMode), std::string(kGameMode_Arcade));
    const int stored = prefs.getInt(std::string(kHowManyPlayers), kHowManyPlayers_Default);
    if (players > 0) prefs.setInt(std::string(kHowManyPlayers), players);
    else if (stored < 1 || stored > 2) prefs.setInt(std::string(kHowManyPlayers), 1);
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Vexa Racer - arcade car racing"};
    cli.set_version_flag("--version", std::string(VEXA_VERSION));
    vexa::AppOptions opt;
    std::string prefsPath;
    bool listPads = false;
    cli.add_flag("--headless", opt.headless, "Run without a window or sound");
    cli.add_option("--scene", opt.scene, "Start at this build-list scene instead of the first");
    cli.add_option("--scene-file", opt.sceneFile, "Load this scene file directly");
    cli.add_option("--frames", opt.frames, "Stop after this many frames")->check(CLI::Range(0, 1000000000));
    cli.add_option("--fixed-frame-time", opt.fixedFrameTime, "Every frame lasts this many seconds of game time")
        ->check(CLI::Validator(
            [](std::string& v) {
                try {
                    size_t used = 0;
                    const double d = std::stod(v, &used);
                    if (used == v.size() && d > 0 && d <= 10) return std::string();
                } catch (const std::exception&) {
                }
                return "expected seconds above 0 and at most 10, got '" + v + "'";
            },
            "SECONDS"));
    cli.add_option("--seed", opt.seed, "Seed of the random numbers");
    cli.add_option("--prefs", prefsPath, "Preference file (default: $VEXA_PREFS or the user data folder)");
    cli.add_option("--assets", opt.assets, "Assets folder");
    cli.add_option("--script", opt.inputScript, "Drive the input from a script file");
    cli.add_flag("--list-pads", listPads, "List the connected gamepads and exit");
    cli.add_flag("!--sound", opt.sound, "Run without sound");
    std::string windowSize;
    bool noVsync = false;
    cli.add_option("--screenshot", opt.screenshot, "Write the last frame (see --frames) to this PNG file");
    cli.add_option("--size", windowSize, "Window size WIDTHxHEIGHT (default 1280x720)");
    cli.add_option("--quality", opt.quality, "Graphics quality level, 1 (fastest) to 3 (best)")
        ->check(CLI::Range(1, 3));
    cli.add_flag("--fullscreen", opt.fullscreen, "Start full screen (F11 or Alt+Enter switches)");
    cli.add_flag("--no-vsync", noVsync, "Do not wait for the display between frames");
    int players = 0;
    cli.add_option("--players", players, "Human players of the race, 1 or 2 (stored as the menus would)")
        ->check(CLI::Range(1, 2));

    auto* prefsCmd = cli.add_subcommand("prefs", "Manage the preference store:\n" +
                                                     std::string(vexa::prefsCommandUsage()));
    prefsCmd->prefix_command();
    prefsCmd->allow_extras();

    vexa_game::RaceCommand race;
    auto* raceCmd = cli.add_subcommand("race", "Run headless races and print the standings");
    raceCmd->add_option("--track", race.race.track, "Track scene (see --list-tracks)");
    raceCmd->add_option("--mode", race.race.mode, "Arcade, TimeTrial or Championship");
    raceCmd->add_option("--players", race.race.players, "Human slots driven by the autopilot: 0, 1 or 2");
    raceCmd->add_option("--cars", race.race.cars, "Cars in the race");
    raceCmd->add_option("--difficulty", race.race.difficulty, "Easy, Medium or Expert");
    auto* lapsOpt = raceCmd->add_option("--laps", race.race.laps, "Laps (default: the track's own)");
    raceCmd->add_option("--seed", race.race.seed, "Seed of the first race");
    raceCmd->add_flag("--json", race.json, "Print a JSON document");
    raceCmd->add_option("--repeat", race.repeat, "Races with seeds seed ... seed + N - 1, with a summary");
    raceCmd->add_option("--time-limit", race.race.timeLimit, "Simulated seconds before a race is stopped");
    raceCmd->add_option("--script", race.race.script, "Input script for the human slots instead of the autopilot");
    raceCmd->add_flag("--list-tracks", race.listTracks, "Print the raceable tracks in carousel order");
    raceCmd->add_option("--prefs", prefsPath, "Preference file");
    raceCmd->add_option("--assets", race.race.assets, "Assets folder");

    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return cli.exit(e);  // --help, --version
        // One line naming the option and what was given.
        std::cerr << "vexa-racer: " << e.what() << " (see --help)\n";
        return 2;
    }
    if (!prefsPath.empty()) opt.prefs = prefsPath;
    opt.vsync = !noVsync;
    if (!windowSize.empty() && !parseWindowSize(windowSize, opt.width, opt.height)) {
        std::cerr << "vexa-racer: --size: expected WIDTHxHEIGHT from 16x16 to 16384x16384 such as 1280x720, got '"
                  << windowSize << "'\n";
        return 2;
    }

    if (*prefsCmd) return runPrefs(prefsCmd->remaining(), opt.prefs);
    if (*raceCmd) {
        race.race.prefs = opt.prefs;
        race.lapsGiven = lapsOpt->count() > 0;
        if (race.race.track.empty() && !race.listTracks) {
            std::cerr << "vexa-racer: --track: a track is needed; see vexa-racer race --list-tracks\n";
            return 2;
        }
        return vexa_game::runRaceCommand(race, std::cout, std::cerr);
    }
    if (listPads) {
        vexa::listPads(std::cout);
        return 0;
    }

    // A person at the window gets a fresh race each time; headless, scripted, screenshot and
    // --frames runs keep the fixed default so they repeat.
    if (!opt.seed && !opt.headless && opt.frames < 0 && opt.screenshot.empty() && opt.inputScript.empty())
        opt.seed = std::random_device{}();

    vexa::registerPlatformComponents();
    vexa_game::registerGameComponents();
    try {
        vexa::App app(opt);
        vexa_game::addTrackGenerator(app.engine().module<vexa::AssetStore>());
        auto& prefs = app.engine().module<vexa::PrefModule>().store();
        storeRaceSettings(prefs, players);
        app.loadFirstScene();
        // Straight into a race: the computer slots get the fresh cars the selection page would draw.
        if (auto* gm = app.engine().findObjectOfType<vexa_game::Game_Manager>(); gm && gm->inventoryItemCar)
            vexa_game::drawComputerCars(prefs, *gm->inventoryItemCar,
                                        prefs.getInt(std::string(vexa_game::kHowManyPlayers), 1), opt.seed.value_or(1));
        return app.run();
    } catch (const vexa::DataFileError& e) {
        std::cerr << "vexa-racer: " << e.what() << "\n";
        return 2;
    } catch (const vexa::ScriptError& e) {
        std::cerr << "vexa-racer: " << e.what() << "\n";
        return 2;
    } catch (const std::invalid_argument& e) {
        std::cerr << "vexa-racer: " << e.what() << "\n";
        return 2;
    } catch (const vexa::WindowError& e) {
        std::cerr << "vexa-racer: " << e.what() << "\n";
        return 2;
    } catch (const std::runtime_error& e) {  // the renderer or a screenshot failed
        std::cerr << "vexa-racer: " << e.what() << "\n";
        return 1;
    }
}
