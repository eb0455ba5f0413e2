// The race's touch buttons leave the HUD readable: on every screen shape a phone or a window has,
// no button covers the clock, the position, the lap, the speed, the lap times or the minimap.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_components.h"
#include "game_ui_actions.h"
#include "platform/app/standard_modules.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/scene_file.h"
#include "platform/core/engine.h"
#include "platform/core/scene.h"
#include "platform/core/transform.h"
#include "platform/ui/ui_layout.h"

using namespace vexa;

namespace {

const std::string kAssets = std::string(VEXA_SOURCE_DIR) + "/assets";

bool overlap(const UiRect& a, const UiRect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

} // namespace

TEST(TouchLayout, NoButtonCoversTheHudOnAnyScreenShape) {
    vexa_game::registerGameComponents();
    Engine e;
    auto m = addStandardModules(e, withAssets(kAssets));
    vexa_game::prepareGameEngine(e);
    e.scenes().setBuildList(loadBuildList(*m.assets));
    e.scenes().loadScene("Track01");
    e.runFrames(1);
    GameObject* touch = nullptr; // switched off until a touch screen is used
    for (GameObject* o : e.activeScene().rootObjects())
        if (o->name == "Canvas_MobileButtons") touch = o;
    ASSERT_NE(touch, nullptr);
    touch->setActive(true);
    // The nitro buttons show where the career gives nitro; the layout keeps their room too.
    for (const char* nitro : {"Btn_Nitro1", "Btn_Nitro2", "Btn_Nitro3"}) {
        Transform* t = e.find("HUD")->transform().find(nitro);
        ASSERT_NE(t, nullptr) << nitro;
        t->gameObject().setActive(true);
    }
    const std::vector<std::string> hud = {"HUD/Timer_Text", "HUD/P1_Position_Label", "HUD/P1_Position",
                                          "HUD/P1_Lap",     "HUD/P1_Hud/Speed",      "HUD/P1_Hud/Laps",
                                          "HUD/P1_Hud/Minimap", "HUD/Btn_Nitro1",    "HUD/Btn_Nitro2",
                                          "HUD/Btn_Nitro3"};
    const std::vector<std::string> buttons = {"Btn_Left", "Btn_Right", "Btn_Accelerate",
                                              "Btn_Break", "Btn_Respawn", "Btn_Pause"};
    struct Screen {
        int width, height;
    };
    // Windows (16:9, 16:10, 4:3) and phones held sideways (19.5:9, 20:9).
    for (const Screen s : {Screen{1280, 720}, Screen{1920, 1080}, Screen{1280, 800}, Screen{1024, 768},
                           Screen{2532, 1170}, Screen{2400, 1080}}) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        const UiLayout layout = layoutUi(e, s.width, s.height);
        const auto rectOf = [&](const std::string& path) -> const UiNode* {
            const GameObject* o = e.find(path);
            return o ? layout.find(*o) : nullptr;
        };
        for (const std::string& b : buttons) {
            const UiNode* button = rectOf("Canvas_MobileButtons/" + b);
            ASSERT_NE(button, nullptr) << b;
            EXPECT_GE(button->rect.x, 0) << b << " lies on the screen";
            EXPECT_LE(button->rect.x + button->rect.width, s.width) << b;
            EXPECT_GE(button->rect.y, 0) << b;
            EXPECT_LE(button->rect.y + button->rect.height, s.height) << b;
            for (const std::string& h : hud) {
                const UiNode* panel = rectOf(h);
                ASSERT_NE(panel, nullptr) << h;
                EXPECT_FALSE(overlap(button->rect, panel->rect)) << b << " covers " << h;
            }
        }
    }
}
