/*
 * Builds a run from its options, drives the frame loop and takes everything down again. The
 * constructor opens the window, if one is wanted, then fills the engine with modules and input
 * devices. loadFirstScene picks the starting scene, and run then feeds window events and time
 * steps to the engine until something ends the loop. run finishes by calling stop, so an App
 * serves a single run, and the destructor calls stop again for the case where run was not reached.
 */
#include "platform/app/app.h"

#include <chrono>
#include <cstdio>
#include <csignal>
#include <thread>

#include "platform/app/standard_modules.h"
#include "platform/app/window.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/assets_root.h"
#include "platform/assets/data_file_error.h"
#include "platform/assets/scene_file.h"
#include "platform/audio/audio_service.h"
#include "platform/core/engine.h"
#include "platform/input/input_service.h"
#include "platform/input/script_input_device.h"
#include "platform/input/sdl_input_device.h"
#include "platform/prefs/prefs_path.h"
#include "platform/app/screen.h"
#include "platform/app/window.h"
#include "platform/render/renderer.h"
#include "platform/ui/font.h"
#include "platform/ui/ui_dump.h"
#include "platform/ui/ui_overlay.h"
#include "platform/ui/ui_script_host.h"

namespace vexa {

namespace {
// A signal handler may write an object of this type, and volatile makes the loop in run read it
// afresh before each frame.
volatile std::sig_atomic_t gStop = 0;
void onSignal(int) { gStop = 1; }
} // namespace

App::App(AppOptions options) : options_(std::move(options)) {
    // The window comes first: without a display nothing else needs to start.
    if (!options_.headless && options_.window) {
        WindowOptions wo;
        wo.width = options_.width;
        wo.height = options_.height;
        wo.fullscreen = options_.fullscreen;
        wo.vsync = options_.vsync;
        window_ = std::make_unique<Window>(wo);
    }
    engine_ = std::make_unique<Engine>();
    Engine& e = *engine_;
    if (options_.seed) e.random().setSeed(*options_.seed);
    if (options_.fixedFrameTime > 0) e.setFixedFrameTime(options_.fixedFrameTime);
    if (options_.logToStderr)
        e.log().setSink([](std::string_view line) {
            std::fwrite(line.data(), 1, line.size(), stderr);
            std::fputc('\n', stderr);
        });

    Log& log = e.log();
    StandardModuleOptions mo;
    mo.assets = findAssetsRoot(options_.assets);
    mo.prefs = PrefStore::open(resolvePrefsPath(options_.prefs), [&log](const std::string& line) { log.warn(line); });
    AudioOptions ao;
    // A false sound option wins over soundWhenHeadless; a headless run needs both to be true to
    // open the sound device.
    ao.sound = options_.sound && (!options_.headless || options_.soundWhenHeadless);
    ao.device = options_.audioDevice;
    mo.audio = openAudioBackend(ao, &log);
    // Null without a window. No renderer is then added, which is why later code tests renderer_
    // before using it.
    mo.surface = window_.get();
    mo.width = options_.width;
    mo.height = options_.height;
    mo.quality = options_.quality;
    const StandardModules modules = addStandardModules(e, std::move(mo));
    renderer_ = modules.renderer;

    InputService& input = *modules.input;
    input.setTouchScreen(options_.touch);
    if (!options_.headless) {
        SdlInputOptions o;
        o.log = [&log](std::string_view line) { log.warn(line); };
        o.pumpEvents = !window_;  // with a window, run() polls SDL and hands the events over
        sdlInput_ = &input.emplaceDevice<SdlInputDevice>(o);
    }
    // The scripted device is added beside the SDL one, so in a windowed run both feed the same
    // input service.
    if (!options_.inputScript.empty())
        input.emplaceDevice<ScriptedInputDevice>(loadInputScript(options_.inputScript))
            .setHost(std::make_unique<UiScriptHost>(e));
    if (window_) e.addModule(std::make_unique<WindowScreen>(*window_));
    else e.addModule(std::make_unique<FixedScreen>(std::vector<Resolution>{{options_.width, options_.height}},
                                                   Resolution{options_.width, options_.height}));
    if (renderer_) {
        uiOverlay_ = std::make_unique<UiOverlay>(*modules.ui, log, findUiFont());
        renderer_->addOverlay(*uiOverlay_);
    }
}

App::~App() { stop(); }

void App::stop() {
    // The renderer is one of the engine's modules: the overlay leaves it before the engine frees it.
    if (renderer_ && uiOverlay_) renderer_->removeOverlay(*uiOverlay_);
    // Both pointers refer to objects the engine's modules own. Clearing them also makes a second
    // stop, from the destructor after run, skip the overlay removal.
    renderer_ = nullptr;
    sdlInput_ = nullptr;
    engine_->shutdown();
}

void App::loadFirstScene() {
    Engine& e = *engine_;
    auto& assets = e.module<AssetStore>();
    if (!options_.sceneFile.empty()) {
        // A scene file named on the command line is read as given, relative to the working folder;
        // the build list, when the assets have a sound one, serves the scenes it loads.
        try {
            // Only DataFileError is tolerated here, as the named file can be loaded without a
            // list; other exceptions still reach the caller.
            e.scenes().setBuildList(loadBuildList(assets));
        } catch (const DataFileError& err) {
            e.log().warn(std::string("no build list for the scene file's loads: ") + err.what());
        }
        const std::string file = std::filesystem::absolute(options_.sceneFile).string();
        // The scene is named after the file without folder or extension, so levels/Night.json is
        // loaded as "Night".
        e.scenes().loadNow(BuildEntry{std::filesystem::path(file).stem().string(), file});
        return;
    }
    // Without a scene file the list is required, so its DataFileError is left to the caller.
    e.scenes().setBuildList(loadBuildList(assets));
    const auto& list = e.scenes().buildList();
    int index = 0;
    if (!options_.scene.empty()) {
        index = e.scenes().buildIndexOf(options_.scene);
        if (index < 0) {
            std::string names;
            for (const auto& b : list) names += (names.empty() ? "" : ", ") + b.name;
            throw DataFileError("--scene", "", "a scene of the build list (" + names + "), got '" + options_.scene + "'");
        }
    }
    e.scenes().loadNow(list[static_cast<size_t>(index)], index);
}

int App::run() {
    Engine& e = *engine_;
    // Cleared so that a signal caught during an earlier run does not end this one before its first
    // frame.
    gStop = 0;
    // The former handlers are kept and put back after the loop, so a later Ctrl+C acts as it did
    // before.
    auto oldInt = std::signal(SIGINT, onSignal);
    auto oldTerm = std::signal(SIGTERM, onSignal);
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    const bool realTime = !options_.headless;
    // A player's window keeps drawing the loading page while a worker reads the next scene.
    e.scenes().setWaitForWorker(!realTime || e.fixedFrameTime() > 0);
    // Without a renderer a screenshot path has no effect: no frame is forced and no failure is
    // reported.
    const bool screenshot = renderer_ && !options_.screenshot.empty();
    // A screenshot is of the last frame; it needs at least one.
    const int frames = screenshot ? std::max(options_.frames, 1) : options_.frames;
    // Vsync paces a window; otherwise hold the loop near 60 frames a second.
    const bool pace = realTime && !(window_ && window_->vsyncActive());
    // A negative count means no limit. Quit requests and signals are looked at between frames, so
    // a frame already begun is completed.
    for (int frame = 0; (frames < 0 || frame < frames) && !e.quitRequested() && !gStop; ++frame) {
        if (window_) {
            // Events are handed over before e.frame, so the input device has them when this
            // frame's modules run.
            window_->pumpEvents([this](const void* ev) {
                if (sdlInput_) sdlInput_->handleEvent(ev);
            });
            if (window_->closeRequested()) {
                e.quit(0);
                break;
            }
        }
        // Asked for before the last frame is drawn: with 10 frames, that is at frame 9. A run
        // ended sooner never gets here, which the check after the loop reports.
        if (screenshot && frame == frames - 1) renderer_->requestScreenshot(options_.screenshot);
        const auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        // A headless run without a fixed frame time steps 1/60 s whatever the clock says, so 600
        // frames are 10 s of game time however fast they run.
        if (!realTime && e.fixedFrameTime() <= 0) dt = 1.0 / 60.0;
        e.frame(dt);
        // The wait counts from the start of the frame, so its work is included: after 5 ms of work
        // it sleeps about 11.7 ms, and after 20 ms not at all.
        if (pace) std::this_thread::sleep_until(now + std::chrono::microseconds(16667));
    }
    std::signal(SIGINT, oldInt);
    std::signal(SIGTERM, oldTerm);
    // The exit code, the screenshot result and the UI dump all need live modules, so they are
    // taken before stop.
    const int code = e.exitCode();
    std::string screenshotFailure;
    if (screenshot && renderer_->screenshotsWritten() == 0)
        screenshotFailure = !renderer_->screenshotError().empty()
                                ? renderer_->screenshotError()
                                : "no screenshot written to '" + options_.screenshot + "': the run ended early";
    if (!options_.dumpUi.empty()) writeUiDump(e, options_.dumpUi);
    stop();
    // Thrown only after stop, so a failed screenshot still leaves the engine shut down and the UI
    // dump written.
    if (!screenshotFailure.empty()) throw std::runtime_error(screenshotFailure);
    return code;
}

} // namespace vexa
