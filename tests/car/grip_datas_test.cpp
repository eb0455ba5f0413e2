// The shipped grip table and the surface lookup in the driving step: a template
// car on a flat ground of each surface, the run-offs slower than the road.
#include <gtest/gtest.h>

#include <algorithm>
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
};

TEST(GripTable, OffTheRoadACarIsSlowerThanOnIt) {
    OnSurface road("Asphalt");
    const auto [roadDistance, roadTop] = road.drive(4);
    EXPECT_EQ(road.car->LastSuface, 0);
    EXPECT_GT(roadTop, 0.98f * road.car->MaxSpeed);
    for (const char* tag : {"Grass", "Sand", "Snow"}) {
        SCOPED_TRACE(tag);
        OnSurface off(tag);
        const auto [distance, top] = off.drive(4);
        const auto& row = off.car->gripSurface->listOfSurface[static_cast<size_t>(off.car->LastSuface)];
        EXPECT_EQ(row._Tag, tag) << "the step looked the ground up";
        EXPECT_EQ(off.car->BrakeForce, row.BrakeForce);
        EXPECT_LT(top, 0.9f * roadTop);
        EXPECT_LT(distance, 0.85f * roadDistance);
        EXPECT_GT(distance, 0.4f * roadDistance) << "slowed, not stopped";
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
