// The menu page's hint bar in each of the four languages, at the smallest window the game
// is made for: the words come from the tables and the row fits without shrinking.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "platform/assets/asset_store.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/scene_file.h"
#include "platform/core/engine.h"
#include "platform/ui/font.h"
#include "platform/ui/hint_action.h"
#include "platform/ui/hint_bar.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_system.h"
#include "settings/langues_system.h"
#include "settings/settings_components.h"

namespace vexa_game::test {
namespace {

using nlohmann::json;

// Builds a small scene around the menu page prefab for each language and each set of labels, runs
// two frames and then measures the laid-out hint bar. The language goes in through the scene's
// LanguesSystem component, and the rectangles come back from the UI system created at 1280 by 720.
// Each pass makes its own engine, so no text or layout carries over from the pass before.
struct Labels {
    const char* what;
    // A key is an object path, a colon, then the component and its field; an empty object leaves
    // the prefab's own values in place.
    json set; // overrides on the page's hint bar
};

TEST(MenuHintBar, FitsAt1280x720InEveryLanguage) {
    if (vexa::findUiFont().empty()) GTEST_SKIP() << "DejaVu Sans is not installed (package fonts-dejavu-core)";
    // The scene below names its component types as strings, so these registrations come before it
    // is read.
    vexa::registerPlatformComponents();
    vexa::registerUiComponents();
    registerSettingsComponents();
    const Labels variants[] = {
        {"the page's own words", json::object()},
        {"the longest words",
         {{"Hint/Move/Label:Set_Lnague_Text.Text_ID", 506},
          {"Hint/Select/Label:Set_Lnague_Text.Text_ID", 503},
          {"Hint/Back/Label:Set_Lnague_Text.Text_ID", 504}}},
    };
    for (const Lanuges language : {Lanuges::English, Lanuges::Turkish, Lanuges::Kurdish, Lanuges::Deutsch})
        for (const Labels& v : variants) {
            SCOPED_TRACE(languesName(language) + ", " + v.what);
            vexa::Engine e;
            e.log().setEcho(false);
            auto& ui = e.addModule(std::make_unique<vexa::UiSystem>(1280, 720));
            auto& store = e.addModule(std::make_unique<vexa::AssetStore>(std::string(VEXA_SOURCE_DIR) + "/assets"));
            json page = {{"prefab", "prefabs/menu/menu_page.json"}, {"name", "Page"}, {"active", true}};
            if (!v.set.empty()) page["set"] = v.set;
            // The window has the shape of the reference resolution, 1280/1920 = 720/1080 = 2/3, so
            // width and height ask for the same canvas scale and the match value does not sway it.
            const json scene = {
                {"objects",
                 {{{"name", "LanguesSystem"},
                   {"components",
                    {{{"type", "LanguesSystem"}, {"languesTables", "data/langues_tables.json"},
                      {"LanugesSelect", static_cast<int>(language)}}}}},
                  {{"name", "Canvas"},
                   {"components",
                    {{{"type", "Canvas"}, {"referenceResolution", {1920, 1080}}, {"matchWidthOrHeight", 0.5}}}},
                   {"children", {page}}}}}};
            vexa::readSceneJson(store, e.activeScene(), scene, "hint_bar_test.json");
            e.runFrames(2);
            auto* bar = e.findObjectOfType<vexa::HintBar>();
            ASSERT_NE(bar, nullptr);
            EXPECT_FLOAT_EQ(bar->scale(), 1) << "the row fits without shrinking";
            const vexa::UiRect barRect = *ui.rectOf(bar->gameObject());
            EXPECT_GE(barRect.x, 0);
            EXPECT_LE(barRect.xMax(), 1280);
            int words = 0;
            for (vexa::HintAction* a : bar->gameObject().getComponentsInChildren<vexa::HintAction>()) {
                const vexa::Text* label = a->label();
                ASSERT_NE(label, nullptr);
                EXPECT_FALSE(label->text.empty());
                // A missing text shows its identifier, such as "506". The search then finds no
                // non-digit and returns npos instead of 0, so the check fails.
                EXPECT_EQ(label->text.find_first_not_of("0123456789"), 0u) << "a real word, not an identifier";
                ++words;
                for (auto* shown : a->gameObject().getComponentsInChildren<vexa::RectTransform>()) {
                    const auto r = ui.rectOf(shown->gameObject());
                    if (!r) continue; // the other device's glyphs
                    // Half a pixel of slack on both sides absorbs rounding in the layout.
                    EXPECT_GE(r->x, barRect.x - 0.5f) << shown->gameObject().name;
                    EXPECT_LE(r->xMax(), barRect.xMax() + 0.5f) << shown->gameObject().name;
                    EXPECT_GE(r->y, 0) << shown->gameObject().name;
                }
            }
            // Move, Select and Back. Without this count the loop would also pass if the bar held
            // no hint at all.
            EXPECT_EQ(words, 3);
        }
}

} // namespace
} // namespace vexa_game::test
