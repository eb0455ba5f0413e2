// An AI driver in a real car on a round track: it follows the route lap after
// lap, and the shipped Expert table makes it faster than Easy.
#include <gtest/gtest.h>

#include <cmath>

#include "ai/ai_components.h"
#include "ai/car_ai.h"
#include "ai/difficulty_manager.h"
#include "car/car_fixture.h"
#include "car/car_path_follow.h"
#include "platform/assets/asset_store.h"
#include "platform/physics/box_collider.h"
#include "platform/route/waypoint_circuit.h"
#include "state/pref_keys.h"

namespace vexa_game::test {
namespace {

using car_test::CarScene;
using car_test::CarSpec;

constexpr float kRadius = 5;  // units
constexpr int kWallLayer = 16;

struct DrivenCar {
    car_test::CarParts parts;
    CarAI* ai = nullptr;
    CarPathFollow* follower = nullptr;
};

class RoundTrack {
public:
    CarScene s;
    vexa::WaypointCircuit* route = nullptr;

    explicit RoundTrack(int difficulty = -1) {
        s.addGround();
        GameObject& path = s.e.createObjectUnderConstruction("Track_Path", s.e.activeScene());
        for (int i = 0; i < 16; ++i) {
            const float a = static_cast<float>(i) * 2 * vexa::mathf::kPi / 16;
            GameObject& w = s.e.createObjectUnderConstruction("W" + std::to_string(i), s.e.activeScene());
            w.transform().setParent(&path.transform(), false);
            w.transform().setLocalPosition({kRadius * std::cos(a), 0, kRadius * std::sin(a)});
        }
        route = &path.addComponent<vexa::WaypointCircuit>();
        s.e.finishConstruction(path);
        if (difficulty >= 0) {
            registerAiComponents();
            auto& store = s.e.addModule(std::make_unique<vexa::AssetStore>(std::string(VEXA_SOURCE_DIR) + "/assets"));
            GameObject& gm = s.e.createObject("Game_Manager");
            gm.addComponent<DifficultyManager>().difficulties =
                store.loadAsset<DifficultyTables>("data/difficulty_tables.json")->difficulties;
            s.prefs().setInt(std::string(kDifficultyChoise), difficulty);
        }
    }

    // Walls along both sides of the road, `halfWidth` from the line, on a layer the obstacle rays see.
    void addWalls(float halfWidth) {
        for (float r : {kRadius - halfWidth, kRadius + halfWidth}) {
            const int n = static_cast<int>(2 * vexa::mathf::kPi * r / 0.5f);
            for (int i = 0; i < n; ++i) {
                const float a = static_cast<float>(i) * 2 * vexa::mathf::kPi / static_cast<float>(n);
                GameObject& w = s.e.createObject("Wall");
                w.tag = "Wall";
                w.setLayer(kWallLayer);
                w.transform().setPositionAndRotation({r * std::cos(a), 0.1f, r * std::sin(a)},
                                                     Quaternion::euler(0, -a * vexa::mathf::kRad2Deg, 0));
                w.addComponent<vexa::BoxCollider>().size = {0.1f, 0.2f, 0.55f};
            }
        }
    }

    // An AI car on the start line, facing along the route (or `yaw` degrees from it).
    DrivenCar car(int playerNumber, float yaw = 0) {
        GameObject& target = s.e.createObject("P" + std::to_string(playerNumber) + "_Target");
        GameObject& steer = s.e.createObject("P" + std::to_string(playerNumber) + "_Target_Part2");
        steer.transform().setParent(&target.transform(), false);
        CarSpec spec;
        spec.name = "Car" + std::to_string(playerNumber);
        spec.position = {kRadius, 0.1f, 0};
        spec.playerNumber = playerNumber;
        spec.euler = {0, yaw, 0};
        DrivenCar c;
        c.parts = s.addCar(spec);
        c.parts.car->frontCapsuleCollider = c.parts.car->Capsule_Front;
        c.follower = &c.parts.root->addComponent<CarPathFollow>();
        c.ai = &c.parts.root->addComponent<CarAI>();
        c.ai->curveOvaidObstacle = AnimationCurve::linear(0, 0, 1, 1);
        return c;
    }

    // Route units covered since the start.
    float covered(const DrivenCar& c) const {
        return static_cast<float>(c.follower->iLapCounter - 1) * route->length() + c.follower->progressDistance;
    }
    // The car faces more than a right angle away from the route where it is.
    bool facingBack(const DrivenCar& c) const {
        const Vector3 p = c.parts.root->transform().position();
        const Vector3 along{-p.z, 0, p.x};  // the route's way round, +z at the start
        return vexa::dot(c.parts.root->transform().forward(), along) < 0;
    }
    float distanceFromRoute(const DrivenCar& c) const {
        const Vector3 p = c.parts.root->transform().position();
        return std::fabs(std::sqrt(p.x * p.x + p.z * p.z) - kRadius);
    }
};

TEST(AIDriving, FollowsTheRouteLapAfterLapWithoutNeedingARespawn) {
    RoundTrack t;
    DrivenCar c = t.car(2);
    float worst = 0;
    for (int second = 0; second < 40; ++second) {
        t.s.steps(50);
        worst = std::max(worst, t.distanceFromRoute(c));
        const Vector3 p = c.parts.root->transform().position();
        ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << second;
    }
    EXPECT_GE(c.follower->iLapCounter, 3) << "two laps of " << t.route->length() << " in 40 s";
    EXPECT_LT(worst, 1.0f) << "stays near the line";
    EXPECT_EQ(t.s.e.log().contains("Car Respawn"), false);
    EXPECT_EQ(t.s.e.log().contains("Car need to go Backward"), false);
}

TEST(AIDriving, ExpertCoversMoreTrackThanEasyInTheSameTime) {
    float covered[3] = {};
    for (int difficulty : {0, 2}) {
        RoundTrack t(difficulty);
        DrivenCar c = t.car(2);
        t.s.steps(1500);  // 30 s
        covered[difficulty] = t.covered(c);
    }
    EXPECT_GT(covered[2], covered[0] * 1.05f) << "Easy " << covered[0] << ", Expert " << covered[2];
}

// A car left facing the wrong way (after a spin) turns round within 3 s and gains ground, on open
// ground and between walls that its obstacle rays keep seeing while it drives the wrong way.
TEST(AIDriving, ACarFacingTheWrongWayTurnsRoundWithinThreeSeconds) {
    for (const bool walls : {false, true}) {
        SCOPED_TRACE(walls ? "between walls" : "on open ground");
        RoundTrack t;
        if (walls) t.addWalls(0.7f);
        DrivenCar c = t.car(2, 180);
        if (walls) {
            c.ai->myLayerMask = 1 << kWallLayer;
            c.ai->raycastLength = 2;
        }
        t.s.steps(2);
        ASSERT_TRUE(t.facingBack(c));
        int turnedAt = 0;
        for (int frame = 1; frame <= 150 && !turnedAt; ++frame) {
            t.s.steps(1);
            if (!t.facingBack(c)) turnedAt = frame;
        }
        EXPECT_NE(turnedAt, 0) << "still facing the wrong way after 3 s";
        t.s.steps(100);
        EXPECT_FALSE(t.facingBack(c));
        EXPECT_GT(t.covered(c), 3.f) << "gains ground along the route once turned";
        EXPECT_FALSE(t.s.e.log().contains("Car Respawn"));
        EXPECT_LT(t.distanceFromRoute(c), 0.7f);
    }
}

} // namespace
} // namespace vexa_game::test
