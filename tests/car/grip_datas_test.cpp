// The shipped grip table and the surface lookup in the driving step: a template
// car on a flat ground of each surface, each handling its own way.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "car/grip_datas.h"
#include "car/surface_manager.h"
#include "car/template_scene.h"
#include "race/track/track_setting.h"
#include "state/scene_names.h"

namespace car_test {
namespace {

std::shared_ptr<vexa_game::grip_Datas> shippedTable(AssetStore& assets) {
    return assets.loadAsset<vexa_game::grip_Datas>("data/grip_datas.json");
}

int rowOf(const vexa_game::grip_Datas& grip, const std::string& tag) {
    const auto& list = grip.listOfSurface;
    const auto it = std::find_if(list.begin(), list.end(), [&](const vexa_game::_Surface& s) { return s._Tag == tag; });
    return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

TEST(GripTable, RowZeroIsTheCarsOwnTuningAndEverySettingsGroundHasARow) {
    TemplateScene s;
    const auto grip = shippedTable(s.assets);
    ASSERT_TRUE(grip);
    ASSERT_FALSE(grip->listOfSurface.empty());
    // A car leaving a named surface gets row 0: it must be the tuning the car came with.
    const vexa_game::_Surface& road = grip->listOfSurface[0];
    EXPECT_EQ(road._Tag, "Asphalt");
    const CarController& car = s.addTemplateCar(0);
    EXPECT_EQ(road.BrakeForce, car.BrakeForce);
    EXPECT_EQ(road.CoeffZWhenCarIsSlow, car.CoeffZWhenCarIsSlow);
    EXPECT_GT(rowOf(*grip, std::string(vexa_game::kTag_Kerb)), 0) << "kerbs grip as themselves";
    for (const char* name : {"meadow", "desert", "snow", "coast"}) {
        SCOPED_TRACE(name);
        const vexa_game::TrackSetting setting =
            vexa_game::loadTrackSetting(assetsRoot() + "/data/settings/" + name + ".json");
        EXPECT_GT(rowOf(*grip, setting.runoffTag), 0) << setting.runoffTag;
        for (const vexa_game::RoadSurface& r : setting.surfaces) EXPECT_GT(rowOf(*grip, r.tag), 0) << r.tag;
    }
}

// A template car on a flat ground tagged `tag`, in a scene that holds the shipped grip table.
struct OnSurface {
    TemplateScene s;
    CarController* car = nullptr;
    GameObject* ground = nullptr;

    explicit OnSurface(const std::string& tag) {
        ground = &s.addGround(0, tag);
        GameObject& manager = s.e.createObject(std::string(vexa_game::kObject_Surface_Manager));
        manager.addComponent<vexa_game::SurfaceManager>().grip = shippedTable(s.assets);
        car = &s.addTemplateCar(0);
        s.steps(25);
    }
    // Units driven in `seconds` of full throttle from a standstill, and the fastest speed met.
    std::pair<float, float> drive(float seconds) {
        const float z0 = car->transform().position().z;
        float fastest = 0;
        s.device.press(KeyCode::UpArrow);
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            s.steps(1);
            fastest = std::max(fastest, car->rb->velocity().magnitude());
        }
        return {car->transform().position().z - z0, fastest};
    }
    // Units the car slides sideways in `seconds` at full throttle and full right lock.
    float slide(float seconds) {
        float units = 0;
        s.device.press(KeyCode::RightArrow);
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            s.steps(1);
            units += std::fabs(car->transform().inverseTransformDirection(car->rb->velocity()).x) * kDt;
        }
        return units;
    }
};

// 4 s of full throttle from a standstill, then 2 s at full lock, on each ground the game lays,
// against the same on asphalt: the run-offs slow a car right down, dirt and a sandy road drag a
// little and hold the line, a snowy road and the kerbs let it slide.
TEST(GripTable, OnEachGroundTheCarHandlesItsOwnWay) {
    OnSurface road("Asphalt");
    const auto [roadDistance, roadTop] = road.drive(4);
    const float roadSlide = road.slide(2);
    EXPECT_EQ(road.car->LastSuface, 0);
    EXPECT_GT(roadTop, 0.98f * road.car->MaxSpeed);
    struct Range {
        float lo, hi;  // share of the same on asphalt
    };
    struct Case {
        const char* tag;
        Range distance, top, slide;
    };
    const Case cases[] = {
        {"Grass", {0.4f, 0.85f}, {0, 0.9f}, {0, 0.6f}},
        {"Sand", {0.4f, 0.85f}, {0, 0.9f}, {0, 0.6f}},
        {"Snow", {0.4f, 0.85f}, {0, 0.9f}, {0, 0.6f}},
        {"Dirt", {0.9f, 0.99f}, {0.95f, 0.99f}, {0.6f, 0.9f}},
        {"SnowRoad", {0.99f, 1.05f}, {0.99f, 1.03f}, {1.08f, 1.4f}},
        {"SandRoad", {0.9f, 0.99f}, {0.95f, 0.99f}, {0.6f, 0.9f}},
        {"Kerb", {0.99f, 1.02f}, {0.99f, 1.02f}, {1.02f, 1.15f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        OnSurface t(c.tag);
        const auto [distance, top] = t.drive(4);
        const float slide = t.slide(2);
        const auto& row = t.car->gripSurface->listOfSurface[static_cast<size_t>(t.car->LastSuface)];
        EXPECT_EQ(row._Tag, c.tag) << "the step looked the ground up";
        EXPECT_EQ(t.car->BrakeForce, row.BrakeForce);
        const auto within = [](float value, float reference, Range r) {
            return value >= r.lo * reference && value <= r.hi * reference;
        };
        EXPECT_TRUE(within(distance, roadDistance, c.distance)) << distance << " units, " << roadDistance << " on asphalt";
        EXPECT_TRUE(within(top, roadTop, c.top)) << top << " units/s, " << roadTop << " on asphalt";
        EXPECT_TRUE(within(slide, roadSlide, c.slide)) << slide << " units sideways, " << roadSlide << " on asphalt";
    }
}

TEST(GripTable, BackOnTheRoadTheCarGetsItsOwnTuningAgain) {
    OnSurface t("Grass");
    t.drive(1);
    EXPECT_EQ(t.car->BrakeForce, 130);
    t.ground->tag = "Asphalt";
    t.drive(1);
    EXPECT_EQ(t.car->LastSuface, 0);
    EXPECT_EQ(t.car->BrakeForce, 35);
    EXPECT_EQ(t.car->CoeffZWhenCarIsSlow, 10);
}

TEST(GripTable, AnImpactHoldsTheLookupAndTheGroundCountsAgainAfterIt) {
    OnSurface t("Grass");
    t.s.steps(1);
    ASSERT_EQ(t.car->BrakeForce, 130);
    // What an impact does: grip to zero while it lasts, then the car's fixed values.
    t.car->b_AccelerationImpact = true;
    t.car->BrakeForce = 0;
    t.s.steps(5);
    EXPECT_EQ(t.car->BrakeForce, 0) << "the lookup leaves the impact alone";
    t.car->b_AccelerationImpact = false;
    t.car->BrakeForce = 35;
    t.s.steps(1);
    EXPECT_EQ(t.car->BrakeForce, 130) << "still on grass";
    EXPECT_EQ(t.car->LastSuface, 1);
}

} // namespace
} // namespace car_test
