#include "platform/app/app.h"

#include <chrono>
#include <cstdio>
#include <csignal>
#include <thread>

#include "platform/assets/asset_store.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/data_file_error.h"
#include "platform/assets/scene_file.h"
#include "platform/audio/audio_service.h"
#include "platform/core/engine.h"
#include "platform/input/input_service.h"
#include "platform/input/script_input_device.h"
#include "platform/input/sdl_input_device.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/pref_module.h"
#include "platform/prefs/prefs_path.h"
#include "platform/app/window.h"
#include "platform/render/quality_settings.h"
#include "platform/render/renderer.h"
#include "platform/ui/font.h"
#include "platform/ui/ui_overlay.h"
#include "platform/ui/ui_system.h"

namespace vexa {

namespace {
volatile std::sig_atomic_t gStop = 0;
void onSignal(int) { gStop = 1; }

// Blob shadows land on the first collider below the caster that is not its own.
GroundProbe physicsGroundProbe(const PhysicsWorld& world) {
    return [&world](const GameObject& caster, Vector3 origin, float maxDistance) -> std::optional<float> {
        constexpr float kAbove = 0.05f;  // a caster standing right on the ground still finds it
        const Vector3 from = origin + Vector3{0, kAbove, 0};
        for (const RaycastHit& hit : world.raycastAll(from, Vector3::down(), maxDistance + kAbove)) {
            const Transform* t = hit.transform();
            if (t && t->isChildOf(caster.transform())) continue;
            return hit.point.y;
        }
        return std::nullopt;
    };
}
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

    auto& assets = e.addModule(std::make_unique<AssetStore>(findAssetsRoot(options_.assets)));
    Log& log = e.log();
    e.addModule(std::make_unique<PrefModule>(
        PrefStore::open(resolvePrefsPath(options_.prefs), [&log](const std::string& line) { log.print(line); })));

    auto& input = e.addModule(std::make_unique<InputService>());
    input.setClock([&e] { return FrameStamp{e.time().frameCount, e.time().unscaledTime}; });
    if (!options_.headless) {
        SdlInputOptions o;
        o.log = [&log](std::string_view line) { log.print(line); };
        o.pumpEvents = !window_;  // with a window, run() polls SDL and hands the events over
        sdlInput_ = &input.emplaceDevice<SdlInputDevice>(o);
    }
    if (!options_.inputScript.empty()) input.emplaceDevice<ScriptedInputDevice>(loadInputScript(options_.inputScript));

    AudioOptions ao;
    ao.sound = options_.sound && (!options_.headless || options_.soundWhenHeadless);
    ao.device = options_.audioDevice;
    e.addModule(std::make_unique<AudioService>(openAudioBackend(ao, &log)));

    auto& quality = e.addModule(std::make_unique<QualitySettings>());
    if (options_.quality > 0) quality.setLevel(options_.quality);
    if (window_) renderer_ = &e.addModule(std::make_unique<Renderer>(*window_));
    auto& ui = e.addModule(std::make_unique<UiSystem>(options_.width, options_.height));
    if (renderer_) {
        uiOverlay_ = std::make_unique<UiOverlay>(ui, log, findUiFont());
        renderer_->addOverlay(*uiOverlay_);
    }

    auto& physics = e.addModule(std::make_unique<PhysicsWorld>());
    if (renderer_) renderer_->setGroundProbe(physicsGroundProbe(physics));
    assets.setLayerResolver([](std::string_view name) { return Layers::nameToLayer(name); });

    e.scenes().setPreparer(makeScenePreparer(assets));
}

App::~App() {
    if (renderer_ && uiOverlay_) renderer_->removeOverlay(*uiOverlay_);
}

void App::loadFirstScene() {
    Engine& e = *engine_;
    auto& assets = e.module<AssetStore>();
    if (!options_.sceneFile.empty()) {
        // A scene file named on the command line is read as given, relative to the working folder.
        const std::string file = std::filesystem::absolute(options_.sceneFile).string();
        e.scenes().loadNow(BuildEntry{std::filesystem::path(file).stem().string(), file});
        return;
    }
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
    gStop = 0;
    auto oldInt = std::signal(SIGINT, onSignal);
    auto oldTerm = std::signal(SIGTERM, onSignal);
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    const bool realTime = !options_.headless;
    const bool screenshot = renderer_ && !options_.screenshot.empty();
    // A screenshot is of the last frame; it needs at least one.
    const int frames = screenshot ? std::max(options_.frames, 1) : options_.frames;
    // Vsync paces a window; otherwise hold the loop near 60 frames a second.
    const bool pace = realTime && !(window_ && window_->vsyncActive());
    for (int frame = 0; (frames < 0 || frame < frames) && !e.quitRequested() && !gStop; ++frame) {
        if (window_) {
            window_->pumpEvents([this](const void* ev) {
                if (sdlInput_) sdlInput_->handleEvent(ev);
            });
            if (window_->closeRequested()) {
                e.quit(0);
                break;
            }
        }
        if (screenshot && frame == frames - 1) renderer_->requestScreenshot(options_.screenshot);
        const auto now = Clock::now();
        double dt = std::chrono::duration<double>(now - last).count();
        last = now;
        if (!realTime && e.fixedFrameTime() <= 0) dt = 1.0 / 60.0;
        e.frame(dt);
        if (pace) std::this_thread::sleep_until(now + std::chrono::microseconds(16667));
    }
    std::signal(SIGINT, oldInt);
    std::signal(SIGTERM, oldTerm);
    const int code = e.exitCode();
    std::string screenshotFailure;
    if (screenshot && renderer_->screenshotsWritten() == 0)
        screenshotFailure = !renderer_->screenshotError().empty()
                                ? renderer_->screenshotError()
                                : "no screenshot written to '" + options_.screenshot + "': the run ended early";
    e.shutdown();
    if (!screenshotFailure.empty()) throw std::runtime_error(screenshotFailure);
    return code;
}

} // namespace vexa
