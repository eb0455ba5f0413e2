#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace vexa {

class Engine;

struct AppOptions {
    bool headless = false;
    std::string scene;                 // build-list scene to start at; empty = index 0
    std::string sceneFile;             // a scene file loaded directly instead
    int frames = -1;                   // stop after this many frames; -1 = until quit
    double fixedFrameTime = 0;         // s of game time per frame; 0 = real time
    std::optional<uint32_t> seed;
    std::optional<std::filesystem::path> prefs;
    std::string assets;                // assets folder; empty = the default
    std::string inputScript;           // scripted input file
    bool sound = true;
    bool logToStderr = false;          // console lines to stderr, keeping stdout for reports
};

// Puts an engine together for a run: assets, preference store, input,
// audio and the first scene.
class App {
public:
    explicit App(AppOptions options);
    ~App();

    Engine& engine() { return *engine_; }
    // Loads the first scene; throws DataFileError for broken content.
    void loadFirstScene();
    // Runs frames until --frames, a quit request or a signal; returns the exit code.
    int run();

private:
    AppOptions options_;
    std::unique_ptr<Engine> engine_;
};

} // namespace vexa
