#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "lap_counter_rig.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/route/waypoint_circuit.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "race/race_hud.h"
#include "race/track/track_builder.h"

using namespace vexa;
using namespace vexa_game;
using vexa_game::test::LapCounterRig;

namespace {

// The rig's race with a square route of 40 units a side; with `dirtFrom` below `dirtTo`, its first
// side is laid with dirt between those z.
std::function<void(Engine&)> squareRoute(float dirtFrom = 0, float dirtTo = 0) {
    return [=](Engine& e) {
        if (dirtFrom < dirtTo) {
            GameObject& dirt = e.createObject("Road_dirt");
            dirt.tag = "Dirt";
            dirt.transform().setPosition({0, -0.05f, (dirtFrom + dirtTo) / 2});
            dirt.addComponent<BoxCollider>().size = {12, 0.1f, dirtTo - dirtFrom};
        }
        GameObject& path = e.createObjectUnderConstruction("Track_Path", e.activeScene());
        for (Vector3 p : {Vector3{0, 0, 0}, Vector3{0, 0, 40}, Vector3{40, 0, 40}, Vector3{40, 0, 0}}) {
            GameObject& w = e.createObjectUnderConstruction("Waypoint", e.activeScene());
            w.transform().setParent(&path.transform(), false);
            w.transform().setPosition(p);
        }
        path.addComponent<WaypointCircuit>();
        e.finishConstruction(path);
    };
}

// The rig's race on the test oval built in `setting`, with dirt laid along `stretch`.
std::function<void(Engine&)> builtOval(const TrackSetting& setting, SurfaceStretch stretch) {
    return [=](Engine& e) {
        TrackLayout layout = loadTrackLayout(std::string(VEXA_SOURCE_DIR) + "/assets/tracks/test_oval.json");
        layout.surfaces = {stretch};
        BuildOptions options;
        options.setting = setting;
        options.skipNames = {"StartLine_lapCounter"};  // the rig's own
        buildTrack(e, e.activeScene(), layout, options);
    };
}

// The rig's race on the ground `lay` lays, with one HUD panel per player.
struct HudRig {
    LapCounterRig rig;
    RaceHud* hud[2] = {nullptr, nullptr};

    HudRig(int slots, int humans, const std::function<void(Engine&)>& lay = squareRoute()) : rig(slots, humans) {
        lay(rig.e);
        for (int n = 1; n <= 2; ++n) {
            GameObject& panel = rig.e.createObject("P" + std::to_string(n) + "_Hud");
            panel.addComponent<RectTransform>();
            RaceHud& h = panel.addComponent<RaceHud>();
            h.playerNumber = n;
            const auto child = [&](const char* name) -> GameObject& {
                GameObject& o = rig.e.createObject(name);
                o.transform().setParent(&panel.transform(), false);
                o.addComponent<RectTransform>().sizeDelta = {190, 150};
                return o;
            };
            h.Txt_Speed = &child("Speed").addComponent<Text>();
            h.Txt_LastLap = &child("Last").addComponent<Text>();
            h.Txt_BestLap = &child("Best").addComponent<Text>();
            h.obj_Minimap = &child("Minimap");
            hud[n - 1] = &h;
        }
        for (auto& c : rig.cars) c.controller->rb = c.object->getComponent<Rigidbody>();
        rig.completeRoster();
        rig.e.runFrames(1);
    }
    RectTransform* mapChild(int player, const std::string& name) {
        Transform* t = hud[player - 1]->obj_Minimap->transform().find(name);
        return t ? t->gameObject().getComponent<RectTransform>() : nullptr;
    }
};

} // namespace

TEST(RaceHud, LapTimesReadAsSecondsAndMilliseconds) {
    const std::pair<float, const char*> cases[] = {
        {38.9f, "38.900"}, {0.0f, "0.000"}, {59.9996f, "1:00.000"}, {62.5f, "1:02.500"}, {-1.0f, "--"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(RaceHud::formatLapTime(seconds), text) << seconds;
}

TEST(RaceHud, OnePlayerSeesSpeedLapTimesAndAMapWithEveryCarAndTheirOwnDotMarked) {
    HudRig r(4, 1);
    EXPECT_TRUE(r.hud[0]->gameObject().activeSelf());
    EXPECT_TRUE(r.hud[0]->Txt_Speed->gameObject().activeSelf());
    EXPECT_FALSE(r.hud[1]->gameObject().activeSelf()) << "player 2's panel without a second player";
    EXPECT_EQ(r.hud[0]->Txt_Speed->text, "0");
    EXPECT_EQ(r.hud[0]->Txt_LastLap->text, "--");

    // The map: the route's dots inside the panel, a dot per car, the player's with a ring.
    RectTransform* road = r.mapChild(1, "Road_0");
    ASSERT_NE(road, nullptr);
    EXPECT_LE(std::abs(road->anchoredPosition.x), 95.0f);
    EXPECT_LE(std::abs(road->anchoredPosition.y), 75.0f);
    for (int slot = 1; slot <= 4; ++slot) EXPECT_NE(r.mapChild(1, "Car_" + std::to_string(slot)), nullptr) << slot;
    ASSERT_NE(r.mapChild(1, "Car_1/Player_Ring"), nullptr);
    EXPECT_GT(r.mapChild(1, "Car_1")->sizeDelta.x, r.mapChild(1, "Car_2")->sizeDelta.x);

    // A car's dot follows it: the far corner of the route is the far corner of the map.
    r.rig.cars[0].object->transform().setPosition({40, 0, 40});
    r.rig.cars[1].object->transform().setPosition({0, 0, 0});
    r.rig.e.runFrames(1);
    const Vector2 far = r.mapChild(1, "Car_1")->anchoredPosition, near = r.mapChild(1, "Car_2")->anchoredPosition;
    EXPECT_GT(far.x, 0);
    EXPECT_GT(far.y, 0);
    EXPECT_NEAR(far.x, -near.x, 0.01f);
    EXPECT_NEAR(far.y, -near.y, 0.01f);

    // Lap times once laps are done: the last one and the best so far.
    r.rig.lc->startTimer = true;
    r.rig.e.runFrames(50);
    r.rig.progress(0, 2, 1);
    r.rig.e.runFrames(25);
    r.rig.progress(0, 3, 1);
    r.rig.e.runFrames(1);
    const std::vector<float>& laps = r.rig.lc->lapTimes(0);
    ASSERT_EQ(laps.size(), 2u);
    EXPECT_EQ(r.hud[0]->Txt_LastLap->text, RaceHud::formatLapTime(laps[1]));
    EXPECT_EQ(r.hud[0]->Txt_BestLap->text, RaceHud::formatLapTime(std::min(laps[0], laps[1])));
}

TEST(RaceHud, OnASplitScreenEachPlayerHasTheirOwnPanelAndDot) {
    HudRig r(4, 2);
    ASSERT_TRUE(r.hud[1]->gameObject().activeSelf());
    EXPECT_TRUE(r.hud[1]->Txt_Speed->gameObject().activeSelf());
    ASSERT_NE(r.mapChild(2, "Car_2/Player_Ring"), nullptr);
    EXPECT_EQ(r.mapChild(2, "Car_1/Player_Ring"), nullptr);
    EXPECT_EQ(r.mapChild(1, "Car_2/Player_Ring"), nullptr);
}

// A stretch of another surface shows on the map in the HUD's colour for its tag when nothing else
// gives one, on both halves of a split screen; the rest of the route keeps the road's colour.
TEST(RaceHud, TheMapShowsAStretchOfAnotherSurfaceInItsOwnColour) {
    HudRig r(4, 2, squareRoute(14, 26));
    for (int player : {1, 2}) {
        SCOPED_TRACE("player " + std::to_string(player));
        const RaceHud& h = *r.hud[player - 1];
        const Color dirt = h.stretchColors[0];
        ASSERT_EQ(h.stretchTags[0], "Dirt");
        int onDirt = 0, onRoad = 0;
        for (int i = 0;; ++i) {
            RectTransform* d = r.mapChild(player, "Road_" + std::to_string(i));
            if (!d) break;
            const Color c = d->gameObject().getComponent<Image>()->color;
            if (c == dirt) {
                ++onDirt;
                // The first side of the square, x = 0, is the map's left edge; z 14-26 its middle.
                EXPECT_LT(d->anchoredPosition.x, -50) << i;
                EXPECT_LT(std::abs(d->anchoredPosition.y), 25) << i;
            } else {
                ++onRoad;
                EXPECT_EQ(c, h.trackColor) << i;
            }
        }
        EXPECT_GE(onDirt, 4) << "12 of 160 units";
        EXPECT_GT(onRoad, 8 * onDirt);
    }
}

// On a built circuit the stretch shows in the colour its setting gives it, on both halves of a split
// screen; a setting giving none, or a bad one (with a message naming where), leaves the HUD's own.
TEST(RaceHud, TheMapShowsAStretchInTheColourItsSettingGives) {
    const SurfaceStretch stretch{{30, 45}, "dirt"};
    struct Case {
        const char* what;
        nlohmann::json mapColor;  // null: none given
        std::optional<Color> shown;  // none: the HUD's colour for "Dirt"
        bool message;
    };
    const Case cases[] = {
        {"a colour of its own", "#1A8C4D", Color::fromHex("#1A8C4D"), false},
        {"none", nullptr, std::nullopt, false},
        {"not a colour", "green", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        nlohmann::json dirt = {{"name", "dirt"}, {"tag", "Dirt"}, {"texture", "dirt"}};
        if (!c.mapColor.is_null()) dirt["mapColor"] = c.mapColor;
        const TrackSetting setting = parseTrackSetting({{"name", "test"}, {"surfaces", {dirt}}}, "settings/test.json");
        const auto lay = [&](Engine& e) {
            e.log().startCapture();
            builtOval(setting, stretch)(e);
        };
        HudRig r(4, 2, lay);
        const std::vector<std::string>& log = r.rig.e.log().captured();
        EXPECT_EQ(std::any_of(log.begin(), log.end(),
                              [](const std::string& line) {
                                  return line.rfind("settings/test.json: /surfaces/0/mapColor: expected a colour", 0) == 0;
                              }),
                  c.message);
        const float length = r.rig.e.find("Track_Path")->getComponent<WaypointCircuit>()->length();
        for (int player : {1, 2}) {
            SCOPED_TRACE("player " + std::to_string(player));
            const RaceHud& h = *r.hud[player - 1];
            ASSERT_EQ(h.stretchTags[0], "Dirt");
            const Color shown = c.shown.value_or(h.stretchColors[0]);
            ASSERT_NE(shown, h.trackColor);
            int onDirt = 0;
            for (int i = 0;; ++i) {
                RectTransform* d = r.mapChild(player, "Road_" + std::to_string(i));
                if (!d) break;
                // Dot i lies i/90 of the way round from the line; the ends of the stretch may go either way.
                const float at = length * static_cast<float>(i) / 90;
                if (std::abs(at - stretch.range.from) < 1 || std::abs(at - stretch.range.to) < 1) continue;
                const bool inStretch = at > stretch.range.from && at < stretch.range.to;
                onDirt += inStretch;
                EXPECT_EQ(d->gameObject().getComponent<Image>()->color, inStretch ? shown : h.trackColor) << i;
            }
            EXPECT_GE(onDirt, 6) << "15 of the oval's 155 units";
        }
    }
}
