// Frame times of the renderer in a window: a scene of N boxes, and a race on
// the first track with N cars, each beside an empty frame (clear and present)
// in the same run. Needs a display; without one it starts its own Xvfb
// (Mesa's software renderer) or skips.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <time.h>
#include <unistd.h>

#include "bench_display.h"
#include "bench_files.h"
#include "car/cam_follow.h"
#include "car/car_controller.h"
#include "game_components.h"
#include "platform/app/app.h"
#include "platform/app/standard_modules.h"
#include "platform/app/window.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/component_registry.h"
#include "platform/core/engine.h"
#include "platform/prefs/pref_module.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/quality_settings.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_lighting.h"
#include "game_ui_actions.h"
#include "race/game_manager.h"
#include "race/track/track_builder.h"
#include "state/pref_keys.h"

using namespace vexa;

namespace {

using vexa_bench::display;

// Median wall time of calls to step, in ms.
template <class F> double medianOf(int calls, F&& step) {
    std::vector<double> ms;
    for (int i = 0; i < calls; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        step();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::nth_element(ms.begin(), ms.begin() + static_cast<long>(ms.size() / 2), ms.end());
    return ms[ms.size() / 2];
}

// Median CPU time in calls to step, in ms. CLOCK_THREAD_CPUTIME_ID: the
// renderer's own work and the driver's share on this thread, without the time
// spent waiting for the software rasteriser's threads. CLOCK_PROCESS_CPUTIME_ID:
// everything the frame costs, the rasteriser's threads included, which a busy
// machine disturbs far less than the wall time.
template <class F> double cpuMedianOf(int calls, F&& step, clockid_t clock = CLOCK_THREAD_CPUTIME_ID) {
    const auto now = [clock] {
        timespec t{};
        ::clock_gettime(clock, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    };
    std::vector<double> ms;
    for (int i = 0; i < calls; ++i) {
        const double t0 = now();
        step();
        ms.push_back(now() - t0);
    }
    std::nth_element(ms.begin(), ms.begin() + static_cast<long>(ms.size() / 2), ms.end());
    return ms[ms.size() / 2];
}

struct Rig {
    Window window{[] {
        WindowOptions o;
        o.vsync = false;
        return o;
    }()};
    Engine engine;
    Renderer* renderer = nullptr;
    Camera* camera = nullptr;

    explicit Rig(int quality) {
        StandardModuleOptions o;
        o.surface = &window;
        o.quality = quality;
        renderer = addStandardModules(engine, std::move(o)).renderer;
        engine.setFixedFrameTime(1.0 / 60);
    }
    ~Rig() { engine.shutdown(); }

    void addScene(int boxes) {
        engine.createObject("Lighting").addComponent<SceneLighting>();
        GameObject& ground = engine.createObject("Ground");
        ground.addComponent<MeshFilter>().mesh = std::make_shared<const Mesh>(makePlane({400, 400}));
        ground.addComponent<MeshRenderer>().texture = "grass";
        auto box = std::make_shared<const Mesh>(makeRoundedBox({0.3f, 0.15f, 0.5f}, 0.04f));
        const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(boxes))));
        for (int i = 0; i < boxes; ++i) {
            GameObject& o = engine.createObject("Box");
            o.transform().setPosition({static_cast<float>(i % side - side / 2) * 0.8f, 0.08f,
                                       static_cast<float>(i / side) * 0.8f + 2});
            o.addComponent<MeshFilter>().mesh = box;
            o.addComponent<MeshRenderer>().color =
                Color(0.2f + 0.6f * static_cast<float>(i % 3) / 2, 0.3f, 0.7f);
            o.addComponent<BlobShadow>().size = {0.4f, 0.6f};
        }
        GameObject& cam = engine.createObject("Camera");
        cam.transform().setPosition({0, 2.5f, -3});
        cam.transform().lookAt({0, 0, static_cast<float>(side) * 0.4f + 2});
        camera = &cam.addComponent<Camera>();
    }

    // Median wall time of frames, in ms.
    double medianFrame(int frames) {
        return medianOf(frames, [this] { engine.frame(1.0 / 60); });
    }
};

bool ready(benchmark::State& state) {
    if (!display().failure.empty()) {
        state.SkipWithError(display().failure.c_str());
        return false;
    }
    return true;
}

// Clear and present, nothing else: the floor every frame stands on.
void BM_EmptyFrame(benchmark::State& state) {
    if (!ready(state)) return;
    Rig rig(static_cast<int>(state.range(0)));
    rig.medianFrame(5);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        rig.engine.frame(1.0 / 60);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    state.counters["median_ms"] = rig.medianFrame(30);
}
BENCHMARK(BM_EmptyFrame)->Arg(1)->Arg(3)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);

// N boxes with blob shadows on a textured ground; also reports the empty
// frame of the same window (the camera switched off) and the ratio of the two.
void BM_BoxScene(benchmark::State& state) {
    if (!ready(state)) return;
    const int boxes = static_cast<int>(state.range(0));
    Rig rig(static_cast<int>(state.range(1)));
    rig.addScene(boxes);
    rig.medianFrame(5); // uploads and warm-up
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        rig.engine.frame(1.0 / 60);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    const double scene = rig.medianFrame(30);
    const RenderStats stats = rig.renderer->stats();
    rig.camera->setEnabled(false);
    const double empty = rig.medianFrame(30);
    state.counters["median_ms"] = scene;
    state.counters["empty_ms"] = empty;
    state.counters["ratio"] = empty > 0 ? scene / empty : 0;
    state.counters["meshes"] = stats.meshesDrawn;
    state.counters["msaa"] = stats.msaaSamples;
}
BENCHMARK(BM_BoxScene)
    ->Args({16, 3})
    ->Args({256, 3})
    ->Args({1024, 3})
    ->Args({256, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

// What one race scene measured, for the figures at the end.
struct RaceFigures {
    double frame = 0, frameCpu = 0, draw = 0, empty = 0, emptyCpu = 0;
    int meshes = 0;
};
std::map<std::pair<int, int>, RaceFigures>& raceFigures() { // by (cars, quality)
    static std::map<std::pair<int, int>, RaceFigures> figures;
    return figures;
}

// The circuit the race scenes run on: the busiest one (the figure of eight, with the most scenery
// and the longest road), or VEXA_BENCH_TRACK.
std::string benchTrack() {
    const char* track = std::getenv("VEXA_BENCH_TRACK");
    return track && *track ? track : "Track07";
}

// The busiest circuit at 1280x720 with N cars, one of them the (idle)
// player's, measured once the countdown is over and the AI cars are racing,
// seen from behind the last car of the grid: the whole field in view.
// Reported: the whole frame (race logic, physics and drawing; wall time and
// the process's CPU time), the drawing alone (wall time, and this thread's
// CPU time), and the empty frame (every camera and the HUD off) of the same window.
void BM_RaceScene(benchmark::State& state) {
    if (!ready(state)) return;
    const int cars = static_cast<int>(state.range(0));
    static const bool registered = [] {
        vexa::registerPlatformComponents();
        vexa_game::registerGameComponents();
        return true;
    }();
    (void)registered;
    const auto prefsFile = std::filesystem::temp_directory_path() / ("vexa_bench_race_" + std::to_string(::getpid()));
    vexa_bench::removePrefsFile(prefsFile);
    AppOptions o;
    o.scene = benchTrack();
    o.prefs = prefsFile;
    o.sound = false;
    o.vsync = false;
    o.fixedFrameTime = 0.02;
    o.quality = static_cast<int>(state.range(1));
    App app(o);
    Engine& e = app.engine();
    vexa_game::prepareGameEngine(e);
    auto& prefs = e.module<PrefModule>().store();
    prefs.setString(std::string(vexa_game::kWhich_GameMode), std::string(vexa_game::kGameMode_Arcade));
    prefs.setInt(std::string(vexa_game::kHowManyPlayers), 1);
    app.loadFirstScene();
    auto* gm = e.findObjectOfType<vexa_game::Game_Manager>();
    if (gm) gm->howManyCarsInRace = cars;
    for (int i = 0; i < 10; ++i) e.frame(0.02); // the roster is complete
    // The camera rides with the last car of the grid, so it looks at the field ahead
    // rather than wherever the idle player's car is knocked round to.
    auto* camera = e.findObjectOfType<vexa_game::Cam_Follow>();
    if (gm && camera && !gm->list_Cars.empty() && gm->list_Cars.back())
        camera->target = gm->list_Cars.back()->camTarget;
    for (int i = 0; i < 190; ++i) e.frame(0.02); // countdown, uploads, the field spreading out
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        e.frame(0.02);
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    const double frame = medianOf(30, [&] { e.frame(0.02); });
    const double frameCpu = cpuMedianOf(
        30, [&] { e.frame(0.02); }, CLOCK_PROCESS_CPUTIME_ID);
    const RenderStats stats = app.renderer()->stats();
    const double drawing = medianOf(30, [&] { app.renderer()->draw(); });
    const double drawingCpu = cpuMedianOf(30, [&] { app.renderer()->draw(); });
    // VEXA_BENCH_SCREENSHOTS=folder keeps a picture of each race scene, to see what was measured.
    if (const char* dir = std::getenv("VEXA_BENCH_SCREENSHOTS")) {
        app.renderer()->requestScreenshot(
            std::filesystem::path(dir) /
            ("race_" + std::to_string(cars) + "_cars_q" + std::to_string(o.quality) + ".png"));
        app.renderer()->draw();
    }
    std::vector<GameObject*> off;
    for (Camera* c : e.findObjectsOfType<Camera>()) off.push_back(&c->gameObject());
    if (GameObject* hud = e.find("HUD")) off.push_back(hud);
    for (GameObject* g : off) g->setActive(false);
    const double empty = medianOf(30, [&] { app.renderer()->draw(); });
    const double emptyCpu = cpuMedianOf(
        30, [&] { app.renderer()->draw(); }, CLOCK_PROCESS_CPUTIME_ID);
    raceFigures()[{cars, o.quality}] = {frame, frameCpu, drawing, empty, emptyCpu, stats.meshesDrawn};
    state.counters["median_ms"] = frame;
    state.counters["draw_ms"] = drawing;
    state.counters["empty_ms"] = empty;
    state.counters["ratio"] = empty > 0 ? frame / empty : 0;
    state.counters["draw_ratio"] = empty > 0 ? drawing / empty : 0;
    state.counters["draw_cpu_ms"] = drawingCpu;
    state.counters["cpu_ms"] = frameCpu;
    state.counters["empty_cpu_ms"] = emptyCpu;
    state.counters["meshes"] = stats.meshesDrawn;
    state.counters["triangles"] = stats.triangles;
    state.counters["cars"] = static_cast<double>(e.findObjectsOfType<vexa_game::CarController>().size());
    vexa_bench::removePrefsFile(prefsFile);
}
BENCHMARK(BM_RaceScene)
    ->Args({4, 3})
    ->Args({20, 3})
    ->Args({20, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The race figures side by side, after the scenes above ran: what 16 more cars
// cost at quality 3, and a 20-car race at quality 1 against its empty frame.
// Wall-time ratios, and the same ratios of the process's CPU time.
void BM_RaceFigures(benchmark::State& state) {
    auto& f = raceFigures();
    if (!f.count({4, 3}) || !f.count({20, 3}) || !f.count({20, 1})) {
        state.SkipWithError("the race scenes did not run");
        return;
    }
    for (auto _ : state) {
    }
    const RaceFigures &q3cars4 = f[{4, 3}], &q3cars20 = f[{20, 3}], &q1cars20 = f[{20, 1}];
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0; };
    std::printf("circuit                               %s\n", benchTrack().c_str());
    std::printf(
        "race frame, ms (wall / process CPU)   quality 3, 4 cars %.1f / %.1f   quality 3, 20 cars %.1f / %.1f"
        "   quality 1, 20 cars %.1f / %.1f   quality 1 empty %.1f / %.1f\n",
        q3cars4.frame, q3cars4.frameCpu, q3cars20.frame, q3cars20.frameCpu, q1cars20.frame, q1cars20.frameCpu,
        q1cars20.empty, q1cars20.emptyCpu);
    std::printf("meshes drawn                          quality 3, 4 cars %d   quality 3, 20 cars %d   "
                "quality 1, 20 cars %d\n",
                q3cars4.meshes, q3cars20.meshes, q1cars20.meshes);
    state.counters["q3_20_vs_4"] = ratio(q3cars20.frame, q3cars4.frame);
    state.counters["q3_20_vs_4_cpu"] = ratio(q3cars20.frameCpu, q3cars4.frameCpu);
    state.counters["q3_20_vs_4_draw"] = ratio(q3cars20.draw, q3cars4.draw);
    state.counters["q1_20_vs_empty"] = ratio(q1cars20.frame, q1cars20.empty);
    state.counters["q1_20_vs_empty_cpu"] = ratio(q1cars20.frameCpu, q1cars20.emptyCpu);
    state.counters["q1_20_vs_empty_draw"] = ratio(q1cars20.draw, q1cars20.empty);
    state.counters["meshes_q3_20"] = q3cars20.meshes;
}
BENCHMARK(BM_RaceFigures)->Iterations(1);

} // namespace
