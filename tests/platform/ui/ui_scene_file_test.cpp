// UI components as scene files write them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/assets/asset_store.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/data_file_error.h"
#include "platform/assets/scene_file.h"
#include "platform/ui/ui_system.h"
#include "ui_test_scene.h"

using namespace vexa;

namespace {

// Feeds scene JSON through the scene reader and checks the UI components that come out, then the
// errors raised for bad enum values. Each test gets a fresh engine with an asset store, load puts
// the objects into the active scene, and the test finds them by name. The first test goes on to
// lay the scene out, which shows that the values read also take effect together. Component types
// must be registered before a load, which SetUp takes care of.
class UiSceneFile : public ::testing::Test {
protected:
    void SetUp() override {
        registerPlatformComponents();
        assets_ = &engine_.addModule(std::make_unique<AssetStore>(VEXA_TEST_DATA));
    }
    // The name given here is only a label for error messages, and the error test expects it back
    // from file(). The JSON itself comes from memory.
    void load(const nlohmann::json& scene) {
        readSceneJson(*assets_, engine_.activeScene(), scene, "ui.json");
    }
    Engine engine_;
    AssetStore* assets_ = nullptr;
};

TEST_F(UiSceneFile, ReadsEveryUiComponentWithNamedEnums) {
    // Most values here are chosen to be unusual, so that a field the reader skipped would be
    // likely to show. The object Numbered gives its enums as numbers instead of names.
    load(nlohmann::json::parse(R"({"objects": [{"name": "Hud", "components": [
        {"type": "Canvas", "referenceResolution": [800, 600], "matchWidthOrHeight": 1, "sortingOrder": 3,
         "rect": [0, 0.5, 1, 0.5], "scaleWithScreenSize": false, "scaleFactor": 2},
        {"type": "CanvasGroup", "alpha": 0.5, "interactable": false}],
      "children": [
        {"name": "Bar", "scale": [2, 1, 1], "components": [
          {"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
           "sizeDelta": [-20, 30], "anchoredPosition": [0, -10]},
          {"type": "Image", "sprite": "rounded", "color": "#FF000080", "fillMethod": "Radial360",
           "fillAmount": 0.25, "fillOrigin": 2, "fillClockwise": false, "raycastTarget": false,
           "preserveAspect": true}]},
        {"name": "Label", "components": [
          {"type": "Text", "text": "Lap 1", "fontSize": 30, "alignment": "LowerRight", "richText": false,
           "wrap": false, "raycastTarget": true, "color": "#00FF00"}]},
        {"name": "Numbered", "components": [{"type": "Text", "alignment": 2}, {"type": "Image", "fillMethod": 1}]}
      ]}]})"));
    GameObject& hud = *engine_.find("Hud");
    const Canvas& c = *hud.getComponent<Canvas>();
    EXPECT_EQ(c.referenceResolution, Vector2(800, 600));
    EXPECT_EQ(c.matchWidthOrHeight, 1);
    EXPECT_EQ(c.sortingOrder, 3);
    EXPECT_EQ(c.rect.y, 0.5f);
    EXPECT_FALSE(c.scaleWithScreenSize);
    EXPECT_EQ(c.scaleFactor, 2);
    EXPECT_EQ(hud.getComponent<CanvasGroup>()->alpha, 0.5f);

    GameObject& bar = *engine_.find("Bar");
    const RectTransform& rt = *bar.getComponent<RectTransform>();
    EXPECT_EQ(rt.anchorMax, Vector2(1, 1));
    EXPECT_EQ(rt.sizeDelta, Vector2(-20, 30));
    const Image& img = *bar.getComponent<Image>();
    EXPECT_EQ(img.sprite, "rounded");
    EXPECT_EQ(img.fillMethod, FillMethod::Radial360);
    EXPECT_EQ(img.fillOrigin, 2);
    EXPECT_FALSE(img.fillClockwise);
    EXPECT_FALSE(img.raycastTarget);
    EXPECT_TRUE(img.preserveAspect);
    // The last two hex digits are the alpha: 0x80 is 128 / 255, about 0.502, hence the tolerance.
    EXPECT_NEAR(img.color.a, 0.5f, 0.01f);

    const Text& t = *engine_.find("Label")->getComponent<Text>();
    EXPECT_EQ(t.text, "Lap 1");
    EXPECT_EQ(t.alignment, TextAnchor::LowerRight);
    EXPECT_FALSE(t.richText);
    EXPECT_FALSE(t.wrap);
    EXPECT_TRUE(t.raycastTarget);
    // Enums may also be written as numbers counted from zero: alignment 2 is UpperRight, and fill
    // method 1 is Horizontal.
    EXPECT_EQ(engine_.find("Numbered")->getComponent<Text>()->alignment, TextAnchor::UpperRight);
    EXPECT_EQ(engine_.find("Numbered")->getComponent<Image>()->fillMethod, FillMethod::Horizontal);

    // Laid out: the canvas covers the upper half at a fixed scale of 2; the bar is 2x wide about its pivot.
    const UiLayout layout = layoutUi(engine_, 1280, 720);
    const UiNode* n = layout.find(bar);
    ASSERT_NE(n, nullptr);
    // The bar stretches across the 1280 pixel canvas, and its size delta of -20 becomes -40 at
    // scale 2. That leaves 1240, which the object's own x scale doubles to 2480.
    EXPECT_FLOAT_EQ(n->rect.width, 2 * (1280 - 40));
    // The pivot sits on the top edge, so the bar hangs from the canvas top at 720. Its offset of
    // -10 counts as -20 pixels, which puts the edge at 700.
    EXPECT_FLOAT_EQ(n->rect.yMax(), 720 - 20);
    // The alpha and the interactable flag come from the CanvasGroup on the parent. The image
    // colour's own alpha is not multiplied in, or this would be about 0.25.
    EXPECT_FLOAT_EQ(n->alpha, 0.5f);
    EXPECT_FALSE(n->interactable);
}

TEST_F(UiSceneFile, BadEnumValuesNameTheFieldAndTheChoices) {
    struct Case {
        const char* component;
        nlohmann::json value;
        const char* listed; // one of the names the message offers
    };
    // Each enum is tried with an unknown name and with a number outside its range, one above and
    // one below.
    const Case cases[] = {
        {R"({"type": "Text", "alignment": "Centre"})", "Centre", "MiddleCenter"},
        {R"({"type": "Text", "alignment": 9})", 9, "LowerRight"},
        {R"({"type": "Image", "fillMethod": "Radial90"})", "Radial90", "Radial360"},
        {R"({"type": "Image", "fillMethod": -1})", -1, "Horizontal"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        // Wraps the component as the first one of a single object, so its index in the reported
        // place is 0.
        const nlohmann::json scene = {
            {"objects", {{{"name", "X"}, {"components", {nlohmann::json::parse(c.component)}}}}}};
        try {
            load(scene);
            // Reached only if the load accepts the bad value. An exception of another type is not
            // caught here and fails the test as well.
            ADD_FAILURE() << "no error";
        } catch (const DataFileError& e) {
            EXPECT_EQ(e.file(), "ui.json");
            // The closing slash matters: the place must go on past the component to something
            // inside it.
            EXPECT_NE(e.place().find("/components/0/"), std::string::npos) << e.place();
            EXPECT_NE(e.expected().find(c.listed), std::string::npos) << e.expected();
            // dump() gives the value as JSON writes it, so a name is looked for with its quotes
            // and a number without.
            EXPECT_NE(e.expected().find(c.value.dump()), std::string::npos) << e.expected();
        }
    }
}

} // namespace
