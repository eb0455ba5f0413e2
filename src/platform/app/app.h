#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace vexa {

class Engine;
class Renderer;
class SdlInputDevice;
class UiOverlay;
class Window;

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
    bool soundWhenHeadless = false;    // open the sound device in a headless run too (tests)
    std::string audioDevice;           // OpenAL device name; empty = the default device
    bool logToStderr = false;          // console lines to stderr, keeping stdout for reports
    bool window = true;                // not headless: open the game window and draw
    std::string screenshot;            // write the last frame as PNG here (needs the window)
    std::string dumpUi;                // write what the UI shows as JSON here at the end (see ui_dump.h)
    int width = 1280;                  // window size
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    int quality = 0;                   // graphics quality 1-3; 0 leaves the default
    bool touch = false;                // on-screen touch controls, as on a touch screen
};

// Puts an engine together for a run: assets, preference store, input,
// audio, the window with its renderer and the first scene.
class App {
public:
    // Throws WindowError when a window is wanted and cannot be opened.
    explicit App(AppOptions options);
    ~App();

    Engine& engine() { return *engine_; }
    // Loads the first scene; throws DataFileError for broken content.
    void loadFirstScene();
    // Runs frames until --frames, a quit request, the window's close button or
    // a signal; returns the exit code. Throws std::runtime_error when the
    // screenshot asked for could not be written.
    int run();

    Window* window() const { return window_.get(); }
    Renderer* renderer() const { return renderer_; }
    UiOverlay* uiOverlay() const { return uiOverlay_.get(); }

private:
    void stop();  // shuts the engine down; renderer() is null afterwards

    AppOptions options_;
    std::unique_ptr<Window> window_;  // outlives the engine: the renderer's GL context lives in it
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<UiOverlay> uiOverlay_; // drawn by the renderer; goes before the engine does
    Renderer* renderer_ = nullptr;
    SdlInputDevice* sdlInput_ = nullptr;
};

} // namespace vexa
