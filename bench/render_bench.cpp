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
#include "game_ui_actions.h"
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
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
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

// Wall and process CPU time of one call, in ms. The process's CPU time holds the rasteriser's
// threads too, and a busy machine disturbs it far less than the wall time.
struct Timing {
    double wall = 0, cpu = 0;
};
template <class F> Timing timed(F&& step) {
    const auto cpuNow = [] {
        timespec t{};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
        return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
    };
    const double c0 = cpuNow();
    const auto t0 = std::chrono::steady_clock::now();
    step();
    const double wall =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    return {wall, cpuNow() - c0};
}

// Medians of many timings.
struct Timings {
    std::vector<double> wall, cpu;
    void add(Timing t) {
        wall.push_back(t.wall);
        cpu.push_back(t.cpu);
    }
    static double median(std::vector<double> v) {
        if (v.empty()) return 0;
        std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
        return v[v.size() / 2];
    }
    Timing median() const { return {median(wall), median(cpu)}; }
};

// What one race scene measured, for the figures at the end.
struct RaceFigures {
    Timing frame, draw, empty;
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

// A race on the bench circuit in a 1280x720 window with N cars, one of them the (idle) player's,
// run on past the countdown until the AI cars are racing. The player's chase camera is set aside:
// before every frame the camera is placed behind and above the middle of the field, far enough
// back for the car farthest from that middle, so every frame measured has the whole field in
// view (as far as the quality level's draw distance reaches), however it spreads out.
class RaceRig {
public:
    RaceRig(int cars, int quality) : prefsFile_(prefsPath()), app_(options(prefsFile_, quality)) {
        Engine& e = app_.engine();
        vexa_game::prepareGameEngine(e);
        auto& prefs = e.module<PrefModule>().store();
        prefs.setString(std::string(vexa_game::kWhich_GameMode), std::string(vexa_game::kGameMode_Arcade));
        prefs.setInt(std::string(vexa_game::kHowManyPlayers), 1);
        // VEXA_BENCH_BATCHING=0 draws every mesh on its own, to compare.
        if (const char* v = std::getenv("VEXA_BENCH_BATCHING"); v && std::string(v) == "0")
            app_.renderer()->setBatching(false);
        app_.loadFirstScene();
        auto* gm = e.findObjectOfType<vexa_game::Game_Manager>();
        if (gm) gm->howManyCarsInRace = cars;
        for (int i = 0; i < 10; ++i) e.frame(0.02); // the roster is complete
        // Found once: the camera's placement is the bench's own work, not the frame's.
        for (auto* car : e.findObjectsOfType<vexa_game::CarController>()) cars_.push_back(&car->transform());
        for (auto* follow : e.findObjectsOfType<vexa_game::Cam_Follow>()) {
            follow->setEnabled(false);
            if (!view_) view_ = &follow->transform();
        }
        for (Camera* c : e.findObjectsOfType<Camera>()) shown_.push_back(&c->gameObject());
        if (GameObject* hud = e.find("HUD")) shown_.push_back(hud);
        // The countdown and the field spreading out, undrawn but for the last frames (uploads).
        show(false);
        for (int i = 0; i < 180; ++i) frame();
        show(true);
        for (int i = 0; i < 10; ++i) frame();
    }
    ~RaceRig() { vexa_bench::removePrefsFile(prefsFile_); }

    App& app() { return app_; }
    void frame() {
        aimAtField();
        app_.engine().frame(0.02);
    }
    void draw() { app_.renderer()->draw(); }
    // The cameras and the HUD on, or off for the empty frame.
    void show(bool on) {
        for (GameObject* g : shown_) g->setActive(on);
    }
    int carCount() const { return static_cast<int>(cars_.size()); }

private:
    // Behind the field's middle along its mean heading, raised, looking at that middle.
    void aimAtField() {
        if (!view_ || cars_.empty()) return;
        Vector3 middle{}, heading{};
        for (const Transform* car : cars_) {
            middle = middle + car->position();
            heading = heading + car->forward();
        }
        middle = middle * (1.0f / static_cast<float>(cars_.size()));
        heading.y = 0;
        heading = heading.magnitude() > 1e-3f ? heading.normalized() : Vector3::forward();
        float spread = 0;
        for (const Transform* car : cars_) {
            Vector3 d = car->position() - middle;
            d.y = 0;
            spread = std::max(spread, d.magnitude());
        }
        view_->setPosition(middle - heading * (spread + 6) + Vector3::up() * (0.6f * spread + 5));
        view_->lookAt(middle);
    }

    static std::filesystem::path prefsPath() {
        static const bool registered = [] {
            vexa::registerPlatformComponents();
            vexa_game::registerGameComponents();
            return true;
        }();
        (void)registered;
        const auto file =
            std::filesystem::temp_directory_path() / ("vexa_bench_race_" + std::to_string(::getpid()));
        vexa_bench::removePrefsFile(file);
        return file;
    }
    static AppOptions options(const std::filesystem::path& prefs, int quality) {
        AppOptions o;
        o.scene = benchTrack();
        o.prefs = prefs;
        o.sound = false;
        o.vsync = false;
        o.fixedFrameTime = 0.02;
        o.quality = quality;
        return o;
    }
    std::filesystem::path prefsFile_;
    App app_;
    std::vector<GameObject*> shown_;
    std::vector<const Transform*> cars_; // the field, which neither grows nor shrinks during a race
    Transform* view_ = nullptr;          // the player's camera, placed by aimAtField
};

// A race scene (cars, quality). Reported: the whole frame (race logic, physics and drawing), the
// drawing alone, and the empty frame of the same window (every camera and the HUD off: a clear
// and the present), each as wall time and the process's CPU time. The three are measured in
// turns, round after round, so a change in the machine's load falls on all of them alike.
void BM_RaceScene(benchmark::State& state) {
    if (!ready(state)) return;
    const int cars = static_cast<int>(state.range(0)), quality = static_cast<int>(state.range(1));
    RaceRig rig(cars, quality);
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        rig.frame();
        state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    Timings frame, draw, empty;
    RenderStats stats;
    for (int round = 0; round < 8; ++round) {
        rig.show(true);
        rig.frame(); // settles after the switch
        for (int i = 0; i < 8; ++i) frame.add(timed([&] { rig.frame(); }));
        stats = rig.app().renderer()->stats();
        for (int i = 0; i < 8; ++i) draw.add(timed([&] { rig.draw(); }));
        rig.show(false);
        rig.draw();
        for (int i = 0; i < 8; ++i) empty.add(timed([&] { rig.draw(); }));
    }
    rig.show(true);
    // VEXA_BENCH_SCREENSHOTS=folder keeps a picture of each race scene, to see what was measured.
    if (const char* dir = std::getenv("VEXA_BENCH_SCREENSHOTS")) {
        rig.app().renderer()->requestScreenshot(
            std::filesystem::path(dir) /
            ("race_" + std::to_string(cars) + "_cars_q" + std::to_string(quality) + ".png"));
        rig.draw();
    }
    const RaceFigures f{frame.median(), draw.median(), empty.median(), stats.meshesDrawn};
    raceFigures()[{cars, quality}] = f;
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0; };
    state.counters["median_ms"] = f.frame.wall;
    state.counters["cpu_ms"] = f.frame.cpu;
    state.counters["draw_ms"] = f.draw.wall;
    state.counters["draw_cpu_ms"] = f.draw.cpu;
    state.counters["empty_ms"] = f.empty.wall;
    state.counters["empty_cpu_ms"] = f.empty.cpu;
    state.counters["ratio"] = ratio(f.frame.wall, f.empty.wall);
    state.counters["draw_ratio"] = ratio(f.draw.wall, f.empty.wall);
    state.counters["meshes"] = stats.meshesDrawn;
    state.counters["triangles"] = stats.triangles;
    state.counters["coarse"] = stats.coarseMeshes;
    state.counters["medium"] = stats.mediumMeshes;
    state.counters["cars"] = rig.carCount();
}
BENCHMARK(BM_RaceScene)
    ->Args({4, 3})
    ->Args({20, 3})
    ->Args({20, 1})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);

// The race figures side by side, after the scenes above ran, each beside its bound: the meshes a
// 20-car race draws, what 16 more cars cost at quality 3, and the race frame against the empty
// frame of the same window at quality 1 and 3. Wall-time ratios, and the same ratios of the
// process's CPU time.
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
    const auto row = [&](const char* what, Timing a, Timing b, const char* bound) {
        std::printf("%-44s %6.2f  (CPU %5.2f)  %s\n", what, ratio(a.wall, b.wall), ratio(a.cpu, b.cpu),
                    bound);
    };
    std::printf("circuit %s, 1280x720; ms as wall / process CPU\n", benchTrack().c_str());
    for (const auto& [cars, quality] : {std::pair{4, 3}, std::pair{20, 3}, std::pair{20, 1}}) {
        const RaceFigures& v = f[{cars, quality}];
        std::printf("  quality %d, %2d cars: race frame %5.1f / %5.1f   drawing %5.1f / %5.1f   empty frame "
                    "%5.1f / %5.1f"
                    "   meshes %d\n",
                    quality, cars, v.frame.wall, v.frame.cpu, v.draw.wall, v.draw.cpu, v.empty.wall,
                    v.empty.cpu, v.meshes);
    }
    std::printf("%-44s %6d               at most 120\n", "meshes drawn, 20 cars, quality 3", q3cars20.meshes);
    row("20-car frame / 4-car frame, quality 3", q3cars20.frame, q3cars4.frame, "at most 1.3");
    row("race frame / empty frame, quality 1, 20 cars", q1cars20.frame, q1cars20.empty, "at most 3");
    row("race frame / empty frame, quality 3, 20 cars", q3cars20.frame, q3cars20.empty, "at most 3");
    row("drawing / empty frame, quality 1, 20 cars", q1cars20.draw, q1cars20.empty, "");
    state.counters["meshes_q3_20"] = q3cars20.meshes;
    state.counters["q3_20_vs_4"] = ratio(q3cars20.frame.wall, q3cars4.frame.wall);
    state.counters["q3_20_vs_4_cpu"] = ratio(q3cars20.frame.cpu, q3cars4.frame.cpu);
    state.counters["q1_20_vs_empty"] = ratio(q1cars20.frame.wall, q1cars20.empty.wall);
    state.counters["q1_20_vs_empty_cpu"] = ratio(q1cars20.frame.cpu, q1cars20.empty.cpu);
    state.counters["q3_20_vs_empty"] = ratio(q3cars20.frame.wall, q3cars20.empty.wall);
}
BENCHMARK(BM_RaceFigures)->Iterations(1);

} // namespace
