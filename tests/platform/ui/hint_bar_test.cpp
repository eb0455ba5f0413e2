// The hint bar: which glyph set it shows after a key or a pad, how it lays glyphs and words out,
// and how it shrinks into a narrow bar.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/input/input_service.h"
#include "platform/input/script_input_device.h"
#include "platform/ui/hint_action.h"
#include "platform/ui/hint_bar.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "ui_font_fixture.h"
#include "ui_test_scene.h"

namespace vexa {
namespace {

using vexa_test::addCanvas;
using vexa_test::addRect;

// Members are initialised in the order they are declared, and the later ones are built from the
// engine, so the engine has to stay first. The modules are held by reference and belong to the
// engine.
struct HintRig {
    Engine e;
    UiSystem& ui;
    InputService& input = e.addModule(std::make_unique<InputService>());
    ScriptedInputDevice& device = input.emplaceDevice<ScriptedInputDevice>();
    GameObject& canvas = addCanvas(e, "Canvas");
    HintBar* bar = nullptr;

    // A negative barWidth stretches the bar with the canvas and takes that amount off: -128 on a
    // canvas of 1920 leaves 1792. Otherwise the bar has a fixed width, such as the 600 of the
    // narrow test.
    explicit HintRig(int width = 1920, int height = 1080, float barWidth = -128)
        : ui(e.addModule(std::make_unique<UiSystem>(width, height))) {
        // Captured lines can be read back, which the unknown glyph test relies on to count its
        // message.
        e.log().startCapture();
        e.log().setEcho(false);
        auto& c = *canvas.getComponent<Canvas>();
        c.referenceResolution = {1920, 1080};
        GameObject& hint = addRect(e, canvas, "Hint", {{0, 0}, {barWidth < 0 ? 1.0f : 0.0f, 0}, {0, 0}, {barWidth, 48}, {64, 20}});
        bar = &hint.addComponent<HintBar>();
    }
    // Builds an action the way the bar expects it: an object under the bar with a HintAction, and
    // a child with the words. The order of calls is the order from left to right. Glyphs are
    // looked up only after a frame has run, so call runFrames before glyph().
    HintAction& action(const std::string& name, std::vector<std::string> keys, std::vector<std::string> pad,
                       const std::string& words) {
        GameObject& o = addRect(e, bar->gameObject(), name, {});
        auto& a = o.addComponent<HintAction>();
        a.keys = std::move(keys);
        a.pad = std::move(pad);
        auto& label = addRect(e, o, "Label", {}).addComponent<Text>();
        label.text = words;
        label.fontSize = 24;
        return a;
    }
    void standardActions() {
        action("Move", {"Left", "Right", "Up", "Down"}, {"DPad"}, "Move");
        action("Select", {"Return"}, {"A"}, "Select");
        action("Back", {"Escape"}, {"B"}, "Back");
    }
    // Throws with the glyph's name instead of returning null, so a missing glyph ends the test
    // with a clear message.
    GameObject& glyph(const HintAction& a, const std::string& name) {
        for (GameObject* g : a.glyphs())
            if (g->name == name) return *g;
        throw std::runtime_error("no glyph " + name);
    }
    // An object without a rectangle gives an empty one just outside the screen, so the size and
    // position checks fail instead of reading an empty optional.
    UiRect rect(const GameObject& o) { return ui.rectOf(o).value_or(UiRect{-1, -1, 0, 0}); }
    // The name must belong to an existing object that has a HintAction, as the result is used
    // without a check.
    HintAction& named(const std::string& name) { return *e.find(name)->getComponent<HintAction>(); }
};

TEST(HintBar, ShowsTheGlyphsOfTheLastDeviceUsed) {
    HintRig r;
    r.standardActions();
    struct Step {
        const char* what;
        std::function<void(ScriptedInputDevice&)> act;
        DeviceKind expected;
    };
    const Step steps[] = {
        {"nothing pressed yet", [](ScriptedInputDevice&) {}, DeviceKind::Keyboard},
        {"pad A", [](ScriptedInputDevice& d) { d.setButton(1, 16, true); }, DeviceKind::Pad},
        {"pad A let go", [](ScriptedInputDevice& d) { d.setButton(1, 16, false); }, DeviceKind::Pad},
        {"Return", [](ScriptedInputDevice& d) { d.press(KeyCode::Return); }, DeviceKind::Keyboard},
        {"stick pushed", [](ScriptedInputDevice& d) { d.release(KeyCode::Return); d.setAxis(1, 2, 0.9f); },
         DeviceKind::Pad},
        {"mouse click", [](ScriptedInputDevice& d) { d.press(KeyCode::Mouse0); }, DeviceKind::Keyboard},
    };
    // The steps share one rig and build on each other. Letting go of pad A must not bring the
    // keyboard glyphs back, and a mouse click counts as keyboard, so each switch follows from the
    // step before it.
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        s.act(r.device);
        r.e.runFrames(1);
        const bool keys = s.expected == DeviceKind::Keyboard;
        EXPECT_EQ(r.bar->shownDevice(), s.expected);
        EXPECT_EQ(r.glyph(r.named("Select"), "Key_Return").activeSelf(), keys);
        EXPECT_EQ(r.glyph(r.named("Select"), "Pad_A").activeSelf(), !keys);
        EXPECT_EQ(r.glyph(r.named("Back"), "Key_Escape").activeSelf(), keys);
        EXPECT_EQ(r.glyph(r.named("Move"), "Pad_DPad").activeSelf(), !keys);
        // One pad glyph stands for the d-pad, but the keyboard has four, and all of them must
        // switch together.
        for (const char* arrow : {"Key_Left", "Key_Right", "Key_Up", "Key_Down"})
            EXPECT_EQ(r.glyph(r.named("Move"), arrow).activeSelf(), keys) << arrow;
    }
}

class HintBarLayout : public vexa_test::WithUiFont {};

TEST_F(HintBarLayout, GlyphsThenWordsLeftToRightInsideTheBar) {
    HintRig r;
    r.standardActions();
    r.e.runFrames(1);
    const UiRect bar = r.rect(r.bar->gameObject());
    // x holds the right edge of whatever was placed last. Each visible glyph must start no further
    // left than that, and each label strictly beyond it, so one pass checks the order and the
    // absence of overlaps.
    float x = bar.x;
    for (const char* name : {"Move", "Select", "Back"}) {
        SCOPED_TRACE(name);
        const HintAction& a = r.named(name);
        for (GameObject* g : a.glyphs()) {
            // Glyphs of the other device stay in the list but are switched off, so they take no
            // part in the layout.
            if (!g->activeSelf()) continue;
            const UiRect gr = r.rect(*g);
            EXPECT_GE(gr.x, x - 0.5f);
            EXPECT_NEAR(gr.height, 36, 0.5f) << "glyphs are 36 reference pixels high";
            EXPECT_NEAR(gr.y + gr.height / 2, bar.y + bar.height / 2, 0.5f) << "centred in the bar";
            x = gr.xMax();
        }
        const UiRect label = r.rect(a.label()->gameObject());
        EXPECT_GT(label.x, x) << "the words follow the glyphs";
        x = label.xMax();
    }
    EXPECT_LE(x, bar.xMax());
    // The three short actions fit into the bar's full width, so nothing may be scaled down.
    EXPECT_DOUBLE_EQ(r.bar->scale(), 1);
    EXPECT_GT(r.rect(r.glyph(r.named("Select"), "Key_Return")).width, 36) << "a key cap is as wide as its legend";
}

TEST_F(HintBarLayout, ShrinksGlyphsAndWordsTogetherIntoANarrowBar) {
    HintRig r(1920, 1080, 600);
    r.standardActions();
    // The long text makes the four actions need more than 600 units, which forces the bar to
    // shrink them.
    r.action("Change", {"Return", "Space"}, {"A", "X"}, "Change the binding of the selected control");
    r.e.runFrames(1);
    const UiRect bar = r.rect(r.bar->gameObject());
    ASSERT_NEAR(bar.width, 600, 0.5f);
    EXPECT_LT(r.bar->scale(), 1);
    for (const char* name : {"Move", "Select", "Back", "Change"}) {
        SCOPED_TRACE(name);
        const HintAction& a = r.named(name);
        const UiRect label = r.rect(a.label()->gameObject());
        EXPECT_GE(label.x, bar.x - 0.5f);
        EXPECT_LE(label.xMax(), bar.xMax() + 0.5f);
        // The shrinking changes the label's own font size, not just its rectangle, and the glyphs
        // drop below their usual 36 along with it.
        EXPECT_LT(a.label()->fontSize, 24);
        for (GameObject* g : a.glyphs()) {
            if (g->activeSelf()) {
                EXPECT_LT(r.rect(*g).height, 36);
            }
        }
    }
}

TEST(HintBar, AnUnknownGlyphIsNamedOnceAndLeftOut) {
    HintRig r;
    HintAction& a = r.action("Odd", {"Return", "Hyperspace"}, {"A"}, "Jump");
    // Several frames run so that a message repeated on each frame would be counted more than once.
    r.e.runFrames(3);
    // The two glyphs are Return and A. The unknown name adds no entry, not even an inactive one.
    EXPECT_EQ(a.glyphs().size(), 2u);
    int lines = 0;
    for (const std::string& l : r.e.log().captured()) lines += l.find("no glyph named 'Hyperspace'") != std::string::npos;
    EXPECT_EQ(lines, 1);
}

TEST(HintBar, LeavesOutActionsSwitchedOffOrWithoutGlyphsForTheDevice) {
    HintRig r;
    r.standardActions();
    // Cancel has a key but an empty pad list, so it should show or hide with the device. Back has
    // glyphs for both and is switched off instead, which keeps the two reasons for leaving an
    // action out apart.
    r.action("Cancel", {"Escape"}, {}, "Cancel");
    r.named("Back").setEnabled(false);
    r.e.runFrames(1);
    EXPECT_FALSE(r.named("Back").label()->gameObject().activeSelf());
    EXPECT_TRUE(r.named("Cancel").label()->gameObject().activeSelf()) << "the keyboard has a glyph for it";
    // The button press makes the pad the last device used. Cancel then drops out while Select,
    // which has a pad glyph, stays.
    r.device.setButton(1, 16, true);
    r.e.runFrames(1);
    EXPECT_FALSE(r.named("Cancel").label()->gameObject().activeSelf()) << "the pad has none";
    EXPECT_TRUE(r.named("Select").label()->gameObject().activeSelf());
    r.named("Back").setEnabled(true);
    r.e.runFrames(1);
    EXPECT_TRUE(r.named("Back").label()->gameObject().activeSelf());
    EXPECT_TRUE(r.glyph(r.named("Back"), "Pad_B").activeSelf());
}

TEST(HintBar, LaysOutAgainWhenTheWordsChange) {
    HintRig r;
    r.standardActions();
    r.e.runFrames(1);
    const float before = r.named("Back").getComponent<RectTransform>()->sizeDelta.x;
    // Only the text is changed and the bar is not told, so it has to notice the new words by
    // itself within the next frame.
    r.named("Back").label()->text = "Back to the start page";
    r.e.runFrames(1);
    EXPECT_GT(r.named("Back").getComponent<RectTransform>()->sizeDelta.x, before + 50);
}

} // namespace
} // namespace vexa
