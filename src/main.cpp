// vexa-racer: the game, and its sub-commands for headless races and the preference store.
#include <CLI/CLI.hpp>

#include <iostream>
#include <random>

#include "app/build_info.h"
#include "app/race_command.h"
#include "game_components.h"
#include "game_ui_actions.h"
#include "platform/app/app.h"
#include "platform/app/window.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/data_file_error.h"
#include "platform/input/input_service.h"
#include "platform/input/pad_list.h"
#include "platform/input/script_input_device.h"
#include "platform/core/engine.h"
#include "platform/prefs/pref_module.h"
#include "platform/prefs/prefs_command.h"
#include "platform/prefs/prefs_path.h"
#include "race/computer_cars.h"
#include "race/game_manager.h"
#include "race/human_slot_autopilot.h"
#include "race/track/track_builder.h"
#include "state/pref_keys.h"

namespace {

// Everything the command line says, before any of it runs.
struct Command {
    vexa::AppOptions game;
    // Filled by --prefs of the game or of the race sub-command; finishOptions hands it to both.
    // Empty means the option was not given.
    std::string prefsPath;
    std::string windowSize;
    bool noVsync = false;
    bool listPads = false;
    bool autopilot = false;
    // 0 means not given, and storeRaceSettings then keeps a valid stored count.
    int players = 0;
    vexa_game::RaceCommand race;
    // The parser owns the objects behind these pointers, so they are usable from addSubcommands on
    // and only while the CLI::App in main lives.
    CLI::App* prefsCmd = nullptr;
    CLI::App* raceCmd = nullptr;
    CLI::Option* lapsOpt = nullptr;
    CLI::Option* difficultyOpt = nullptr;
};

// Prints one line and hands the status back for the caller to return. Here 2 stands for a bad
// command line, data file or window, and 1 for other failures.
int fail(const std::string& message, int status) {
    std::cerr << "vexa-racer: " << message << "\n";
    return status;
}

// `prefs` takes its words as given so values like -5 are not read as options.
int runPrefs(std::vector<std::string> words, const std::optional<std::filesystem::path>& prefs) {
    bool json = false;
    // A path given before the sub-command is the starting value; one among the words replaces it,
    // and the last one wins.
    std::optional<std::filesystem::path> path = prefs;
    std::vector<std::string> args;
    for (size_t i = 0; i < words.size(); ++i) {
        // A "--prefs" that is the last word has no value to take and is passed on as an ordinary
        // argument. The 8 below is the length of "--prefs=".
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
        // stoi stops at the first character that is not part of the number, so the count must
        // reach the x: "12a0x720" reads 12, uses 2 of 4 characters and is refused.
        if (used != x) return false;
        const std::string rest = text.substr(x + 1);
        const int h = std::stoi(rest, &used);
        // A second x is caught here: "1x2x3" leaves "2x3", of which only one character is used.
        if (used != rest.size()) return false;
        if (w < 16 || h < 16 || w > 16384 || h > 16384) return false;
        // The outputs are written only after both numbers have passed, so a refused text leaves
        // the caller's size as it was.
        width = w;
        height = h;
        return true;
    } catch (const std::exception&) {
        // stoi throws when there are no digits, as in "x720", and when the number does not fit an
        // int.
        return false;
    }
}

// What the menus would have stored before a race: a windowed run started
// straight at a track races in Arcade with one human unless told otherwise.
void storeRaceSettings(vexa::PrefStore& prefs, int players) {
    using namespace vexa_game;
    // A mode that is already stored is kept; Arcade only fills the gap.
    if (prefs.getString(std::string(kWhich_GameMode)).empty())
        prefs.setString(std::string(kWhich_GameMode), std::string(kGameMode_Arcade));
    // A count from the command line wins. Otherwise a stored 1 or 2 stays and anything else, such
    // as 0, becomes 1.
    const int stored = prefs.getInt(std::string(kHowManyPlayers), kHowManyPlayers_Default);
    if (players > 0) prefs.setInt(std::string(kHowManyPlayers), players);
    else if (stored < 1 || stored > 2) prefs.setInt(std::string(kHowManyPlayers), 1);
}

// A number of seconds above 0 and at most `most` (so never inf or nan); `range` says so in errors.
CLI::Validator seconds(double most, const std::string& range) {
    // CLI11 takes an empty string as accepted and any other as the error text.
    return CLI::Validator(
        [most, range](std::string& v) {
            try {
                size_t used = 0;
                const double d = std::stod(v, &used);
                // All characters must be used, so "5s" is refused. A nan fails both comparisons
                // and inf is above the limit; text that is no number throws and reaches the same
                // message below.
                if (used == v.size() && d > 0 && d <= most) return std::string();
            } catch (const std::exception&) {
            }
            return "expected " + range + ", got '" + v + "'";
        },
        "SECONDS");
}

void addGameOptions(CLI::App& cli, Command& c) {
    // The options are bound by reference to the fields of c, and parsing writes into them, so the
    // Command must stay in place until parsing is done.
    vexa::AppOptions& opt = c.game;
    cli.add_flag("--headless", opt.headless, "Run without a window or sound");
    cli.add_option("--scene", opt.scene, "Start at this build-list scene instead of the first");
    cli.add_option("--scene-file", opt.sceneFile, "Load this scene file directly");
    // The range starts at 0 because runGame reads a negative count as the option not being given.
    cli.add_option("--frames", opt.frames, "Stop after this many frames")->check(CLI::Range(0, 1000000000));
    cli.add_option("--fixed-frame-time", opt.fixedFrameTime, "Every frame lasts this many seconds of game time")
        ->check(seconds(10, "seconds above 0 and at most 10"));
    cli.add_option("--seed", opt.seed, "Seed of the random numbers");
    cli.add_option("--prefs", c.prefsPath, "Preference file (default: $VEXA_PREFS or the user data folder)");
    cli.add_option("--assets", opt.assets, "Assets folder");
    cli.add_option("--script", opt.inputScript, "Drive the input from a script file");
    cli.add_flag("--list-pads", c.listPads, "List the connected gamepads and exit");
    // The {false} is the value the flag stores: giving --no-sound puts false into opt.sound.
    cli.add_flag("--no-sound{false}", opt.sound, "Run without sound");
    cli.add_option("--screenshot", opt.screenshot, "Write the last frame (see --frames) to this PNG file");
    cli.add_option("--dump-ui", opt.dumpUi, "At the end, write the scene, the shown pages, the selection and every shown text to this JSON file");
    cli.add_option("--size", c.windowSize, "Window size WIDTHxHEIGHT (default 1280x720)");
    cli.add_option("--quality", opt.quality, "Graphics quality level, 1 (fastest) to 3 (best)")
        ->check(CLI::Range(1, 3));
    cli.add_flag("--fullscreen", opt.fullscreen, "Start full screen (F11 or Alt+Enter switches)");
    cli.add_flag("--touch", opt.touch, "Show the on-screen touch controls in races");
    cli.add_flag("--no-vsync", c.noVsync, "Do not wait for the display between frames");
    cli.add_option("--players", c.players, "Human players of the race, 1 or 2 (stored as the menus would)")
        ->check(CLI::Range(1, 2));
    cli.add_flag("--autopilot", c.autopilot, "Every race of the run drives the human players' cars by the autopilot");
}

void addSubcommands(CLI::App& cli, Command& c) {
    c.prefsCmd = cli.add_subcommand("prefs", "Manage the preference store:\n" + std::string(vexa::prefsCommandUsage()));
    // Parsing stops at the first word the sub-command does not know, and the words are kept for
    // remaining(), which dispatch passes to runPrefs.
    c.prefsCmd->prefix_command();
    c.prefsCmd->allow_extras();

    vexa_game::RaceOptions& race = c.race.race;
    CLI::App* r = c.raceCmd = cli.add_subcommand("race", "Run headless races and print the standings");
    r->add_option("--track", race.track, "Track scene (see --list-tracks)");
    r->add_option("--mode", race.mode, "Arcade, TimeTrial or Championship");
    r->add_option("--players", race.players, "Human slots driven by the autopilot: 0, 1 or 2");
    r->add_option("--cars", race.cars, "Cars in the race");
    // The handle is kept so that finishOptions can tell a value that was typed from a default; the
    // same goes for --laps.
    c.difficultyOpt = r->add_option("--difficulty", race.difficulty,
                                    "Easy, Medium or Expert (a championship: every track at it instead of its own)");
    r->add_option("--championship", c.race.championship,
                  "Race every track of championship N in order, with points and standings")
        ->check(CLI::NonNegativeNumber);
    c.lapsOpt = r->add_option("--laps", race.laps, "Laps (default: the track's own)");
    r->add_option("--seed", race.seed, "Seed of the first race");
    r->add_flag("--json", c.race.json, "Print a JSON document");
    r->add_option("--repeat", c.race.repeat, "Races with seeds seed ... seed + N - 1, with a summary");
    r->add_option("--time-limit", race.timeLimit, "Simulated seconds before a race is stopped")
        ->check(seconds(1e9, "a finite number of seconds above 0"));
    r->add_option("--script", race.script, "Input script for the human slots instead of the autopilot");
    r->add_flag("--list-tracks", c.race.listTracks, "Print the raceable tracks in carousel order");
    r->add_option("--prefs", c.prefsPath, "Preference file");
    r->add_option("--assets", race.assets, "Assets folder");
    r->add_flag("--verbose", race.verbose, "Also print the game's console lines to standard error");
}

// Checks what the parser cannot: returns a message for a bad combination, or nothing.
std::optional<std::string> finishOptions(Command& c) {
    // Left unset when the option is missing, so the default path can still be chosen later.
    if (!c.prefsPath.empty()) c.game.prefs = c.prefsPath;
    c.game.vsync = !c.noVsync;
    if (!c.windowSize.empty() && !parseWindowSize(c.windowSize, c.game.width, c.game.height))
        return "--size: expected WIDTHxHEIGHT from 16x16 to 16384x16384 such as 1280x720, got '" + c.windowSize + "'";
    if (c.game.headless && !c.game.screenshot.empty()) return "--screenshot needs the window; drop --headless";
    // Copied only after the path has been put into the game options above, or a race would miss
    // it.
    c.race.race.prefs = c.game.prefs;
    c.race.lapsGiven = c.lapsOpt->count() > 0;
    c.race.difficultyGiven = c.difficultyOpt->count() > 0;
    // The sub-command tests true only if it was on the command line. A negative championship means
    // none was given, so championship 0 is a valid choice.
    if (*c.raceCmd && c.race.race.track.empty() && !c.race.listTracks && c.race.championship < 0)
        return "--track: a track (or --championship N) is needed; see vexa-racer race --list-tracks";
    return std::nullopt;
}

// The game itself: a window (or a headless run) from the first scene until it quits.
int runGame(vexa::AppOptions opt, int players, bool autopilot) {
    // A person at the window gets a fresh race each time; headless, scripted, screenshot and
    // --frames runs keep the fixed default so they repeat.
    if (!opt.seed && !opt.headless && opt.frames < 0 && opt.screenshot.empty() && opt.inputScript.empty())
        opt.seed = std::random_device{}();
    // The component types have to be registered before the first scene is loaded.
    vexa::registerPlatformComponents();
    vexa_game::registerGameComponents();
    try {
        vexa::App app(opt);
        vexa_game::prepareGameEngine(app.engine());
        if (autopilot) {
            // The input service keeps the device; the autopilot gets a reference to it and acts on
            // the cars through scripted input.
            auto& keys = app.engine().module<vexa::InputService>().emplaceDevice<vexa::ScriptedInputDevice>();
            app.engine().addModule(std::make_unique<vexa_game::HumanSlotAutopilot>(keys));
        }
        auto& prefs = app.engine().module<vexa::PrefModule>().store();
        // Stored before the scene loads, so the objects in it already find the mode and player
        // count when they wake.
        storeRaceSettings(prefs, players);
        // Game_Manager::instance is looked at only after this, since the scene brings it. Where
        // there is none, no cars are drawn; without a seed the draw uses 1.
        app.loadFirstScene();
        // Straight into a race: the computer slots get the fresh cars the selection page would draw.
        if (auto* gm = vexa_game::Game_Manager::instance; gm && gm->inventoryItemCar)
            vexa_game::drawComputerCars(prefs, *gm->inventoryItemCar,
                                        prefs.getInt(std::string(vexa_game::kHowManyPlayers), 1), opt.seed.value_or(1));
        return app.run();
    } catch (const vexa::WindowError& e) {
        // Only a window failure is handled here; other exceptions go on to main.
        return fail(e.what(), 2);
    }
}

int dispatch(Command& c) {
    // A sub-command comes before --list-pads, and the game runs only when neither was asked for.
    if (*c.prefsCmd) return runPrefs(c.prefsCmd->remaining(), c.game.prefs);
    if (*c.raceCmd) return vexa_game::runRaceCommand(c.race, std::cout, std::cerr);
    if (c.listPads) {
        vexa::listPads(std::cout);
        return 0;
    }
    return runGame(c.game, c.players, c.autopilot);
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"Vexa Racer - arcade car racing"};
    cli.set_version_flag("--version", vexa_game::versionText());
    Command command;
    addGameOptions(cli, command);
    addSubcommands(cli, command);
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        // The parser reports --help and --version by throwing too, with exit code 0; cli.exit
        // prints their text.
        if (e.get_exit_code() == 0) return cli.exit(e);  // --help, --version
        return fail(std::string(e.what()) + " (see --help)", 2);  // one line naming the option and what was given
    }
    // Has to follow the parse, because it reads the option counts and which sub-command was given.
    if (auto fault = finishOptions(command)) return fail(*fault, 2);
    try {
        return dispatch(command);
    } catch (const vexa::DataFileError& e) {
        return fail(e.what(), 2);
    } catch (const std::exception& e) {  // the renderer, a screenshot or a device failed
        return fail(e.what(), 1);
    }
}
