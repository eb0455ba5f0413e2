// Cost of the UI per frame on the CPU: laying out the canvases and turning them into triangles,
// and for a menu page the event system and the widgets too.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/core/engine.h"
#include "platform/input/input_service.h"
#include "platform/input/script_input_device.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/shadow.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_painter.h"
#include "platform/ui/ui_system.h"

using namespace vexa;

namespace {

// What changes from frame to frame.
enum class Changes {
    Nothing,  // a HUD at rest
    Clock,    // each player's race clock ("1:23:456", plain text), the other labels stay
    EveryText // every label rewritten each frame, colour tags and all
};

std::string raceClock(int frame) {
    const int ms = frame * 1000 / 60;
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d:%02d:%03d", ms / 60000, ms / 1000 % 60, ms % 1000);
    return buf;
}

// A race HUD for each of two players: panels with labels in the sizes a HUD mixes, gauges, icons.
// Returns the labels, each player's clock first.
std::vector<Text*> buildHud(Engine& e, int widgetsPerPlayer) {
    static constexpr int kSizes[] = {28, 16, 20, 52, 34};
    std::vector<Text*> texts;
    for (int p = 0; p < 2; ++p) {
        GameObject& canvas = e.createObject("Hud" + std::to_string(p));
        canvas.addComponent<Canvas>().rect = {0, p * 0.5f, 1, 0.5f};
        for (int i = 0; i < widgetsPerPlayer; ++i) {
            GameObject& panel = e.createObject("Panel");
            panel.transform().setParent(&canvas.transform(), false);
            auto& rt = panel.addComponent<RectTransform>();
            rt.anchorMin = rt.anchorMax =
                rt.pivot = {static_cast<float>(i % 4) / 3, static_cast<float>(i / 4 % 3) / 2};
            rt.sizeDelta = {220, 60};
            Image& bg = panel.addComponent<Image>();
            bg.sprite = i % 2 ? "rounded" : "";
            bg.color = {0, 0, 0, 0.5f};
            GameObject& label = e.createObject("Label");
            label.transform().setParent(&panel.transform(), false);
            Text& t = label.addComponent<Text>();
            t.text = i == 0 ? raceClock(0) : "Lap <color=#FFD000>2</color>/3 00:00.00";
            t.fontSize = kSizes[i % 5];
            if (i % 3 == 0) label.addComponent<Shadow>().effectDistance = {2, -2};
            texts.push_back(&t);
            GameObject& gauge = e.createObject("Gauge");
            gauge.transform().setParent(&panel.transform(), false);
            gauge.addComponent<RectTransform>().sizeDelta = {40, 40};
            Image& g = gauge.addComponent<Image>();
            g.sprite = "ring";
            g.fillMethod = FillMethod::Radial360;
            g.fillAmount = 0.6f;
        }
    }
    return texts;
}

// The UI font, or none (then texts are left out, and the label says so).
std::unique_ptr<Font> benchFont(benchmark::State& state) {
    const std::filesystem::path file = findUiFont();
    std::unique_ptr<Font> font;
    if (!file.empty() && std::filesystem::exists(file)) font = std::make_unique<Font>(file);
    if (!font) state.SetLabel("no font: images only");
    return font;
}

void runHud(benchmark::State& state, Changes changes) {
    Engine e;
    const int widgets = static_cast<int>(state.range(0));
    const std::vector<Text*> texts = buildHud(e, widgets);
    const std::unique_ptr<Font> font = benchFont(state);
    UiPainter painter(font.get(), nullptr);
    int frame = 0;
    size_t vertices = 0;
    for (auto _ : state) {
        if (changes == Changes::EveryText) {
            const std::string label = "Lap <color=#FFD000>2</color>/3 " + raceClock(frame);
            for (Text* t : texts) t->text = label;
        } else if (changes == Changes::Clock) {
            texts[0]->text = texts[static_cast<size_t>(widgets)]->text = raceClock(frame);
        }
        ++frame;
        const UiLayout layout = layoutUi(e, 1920, 1080);
        const UiMesh& mesh = painter.paint(layout);
        vertices = mesh.vertices.size();
        benchmark::DoNotOptimize(mesh.vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(vertices);
    // Texts laid out afresh per frame: 0 at rest, one per player while the clock ticks.
    state.counters["layouts"] =
        benchmark::Counter(painter.textCache().layouts(), benchmark::Counter::kAvgIterations);
    state.counters["widgets"] = 2.0 * widgets;
}

void BM_UiHudAtRest(benchmark::State& state) {
    runHud(state, Changes::Nothing);
}
void BM_UiHudClockTicking(benchmark::State& state) {
    runHud(state, Changes::Clock);
}
void BM_UiHudEveryTextChanging(benchmark::State& state) {
    runHud(state, Changes::EveryText);
}
// The rect tree alone, which every variant above pays too.
void BM_UiTreeLayoutOnly(benchmark::State& state) {
    Engine e;
    buildHud(e, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        const UiLayout layout = layoutUi(e, 1920, 1080);
        benchmark::DoNotOptimize(layout.nodes.data());
    }
}
// A menu page of 60 widgets (buttons, toggles and sliders, each with a label)
// in a 6 x 10 grid on a 1920x1080 canvas, one selected (its outline pulses)
// and one slider moving every frame: the engine's frame with the event
// system and the widgets' states, then laying out and painting as the overlay does.
void BM_UiWidgetPage(benchmark::State& state) {
    Engine e;
    e.setFixedFrameTime(1.0 / 60);
    e.addModule(std::make_unique<InputService>()).emplaceDevice<ScriptedInputDevice>();
    UiSystem& ui = e.addModule(std::make_unique<UiSystem>(1920, 1080));
    GameObject& canvas = e.createObject("Page");
    canvas.addComponent<Canvas>().referenceResolution = {1920, 1080};
    EventSystem& events = e.createObject("Events").addComponent<EventSystem>();
    events.gameObject().addComponent<StandaloneInputModule>();
    Slider* moving = nullptr;
    Selectable* first = nullptr;
    for (int i = 0; i < 60; ++i) {
        GameObject& w = e.createObject("Widget" + std::to_string(i));
        w.transform().setParent(&canvas.transform(), false);
        auto& rt = w.addComponent<RectTransform>();
        rt.anchorMin = rt.anchorMax = {0, 1};
        rt.pivot = {0, 1};
        rt.sizeDelta = {280, 80};
        rt.anchoredPosition = {64.0f + 300 * static_cast<float>(i % 6), -64.0f - 96 * static_cast<float>(i / 6)};
        Image& bg = w.addComponent<Image>();
        bg.sprite = "rounded";
        Selectable* s = nullptr;
        if (i % 3 == 0) s = &w.addComponent<Button>();
        else if (i % 3 == 1) s = &w.addComponent<Toggle>();
        else moving = &w.addComponent<Slider>();
        if (!s) s = moving;
        if (!first) first = s;
        GameObject& label = e.createObject("Label");
        label.transform().setParent(&w.transform(), false);
        label.addComponent<RectTransform>().fillParent();
        Text& t = label.addComponent<Text>();
        t.text = "Widget " + std::to_string(i);
        t.fontSize = 34;
    }
    e.runFrames(2);
    first->select();
    const std::unique_ptr<Font> font = benchFont(state);
    UiPainter painter(font.get(), nullptr);
    int frame = 0;
    for (auto _ : state) {
        moving->setValue(static_cast<float>(frame++ % 120) / 120);
        e.frame(1.0 / 60);
        const UiLayout layout = ui.layout();
        benchmark::DoNotOptimize(painter.paint(layout).vertices.data());
    }
    state.counters["widgets"] = 60;
    state.counters["layouts"] =
        benchmark::Counter(painter.textCache().layouts(), benchmark::Counter::kAvgIterations);
}

BENCHMARK(BM_UiWidgetPage)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiHudAtRest)->Arg(6)->Arg(24)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiHudClockTicking)->Arg(6)->Arg(24)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiHudEveryTextChanging)->Arg(6)->Arg(24)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiTreeLayoutOnly)->Arg(6)->Arg(24)->Unit(benchmark::kMicrosecond);

} // namespace
