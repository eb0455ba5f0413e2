// The shipped car templates, read from their files and driven on small test
// grounds: they stand level, reach top speed, turn and drift at full lock
// without tipping, brake and reverse, and land from a jump. Every one of the 64
// has the parts the car code and the AI expect, and the files match the table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <nlohmann/json.hpp>

#include "ai/car_ai.h"
#include "car/car_path_follow.h"
#include "car/check_car_on_his_back.h"
#include "car/impact.h"
#include "car/pivot_car_selection.h"
#include "car/slow_down_car.h"
#include "car/template_scene.h"
#include "car/vexa_skid.h"
#include "platform/physics/sphere_collider.h"
#include "platform/prefs/prefs_test_util.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/draw_list.h"
#include "platform/render/mesh_combiner.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail.h"
#include "platform/render/xvfb_server.h"

namespace car_test {
namespace {

using vexa_game::CarAI;

// Loads the shipped cars into small scenes, holds keys on a scripted device, steps frame by frame
// and checks the extremes seen (worst tilt, lowest speed, least grip) against limits. Several
// driving tests share Driven, which settles a car on flat ground and then takes it to top speed
// with the throttle left pressed. Later tests go through the 64 templates for their parts, tuning,
// draw count and agreement with the generator script. The last one runs the game as a child
// process and judges the lines it prints.
constexpr float kRide = 0.039f;  // units, the origin's height above the ground at rest

// A missing or malformed table makes parse throw, which fails the calling test instead of handing
// it an empty object.
nlohmann::json carTable() {
    std::ifstream in(assetsRoot() + "/data/car_table.json");
    return nlohmann::json::parse(in);
}

// Signed, unlike the velocity's magnitude: the brake test needs to see it fall through zero.
float forwardSpeed(const CarController& c) { return c._localVelovity(); }

// Yaw turned since the last call, degrees, unwrapped.
struct YawTracker {
    float last = 0, total = 0;
    explicit YawTracker(const Transform& t) : last(yawOf(t)) {}
    void sample(const Transform& t) {
        const float now = yawOf(t);
        float d = now - last;
        // Crossing the wrap from 170 to -170 gives d = -340, corrected to +20. This holds as long
        // as the car turns less than 180 degrees between samples, so sample on each step.
        if (d > 180) d -= 360;
        if (d < -180) d += 360;
        total += d;
        last = now;
    }
};

// ---- standing ----

struct RestCase {
    float slope;  // degrees, the ground rises toward -z
    float yaw;    // degrees: 0 faces down the slope, 180 up it, 90 across
};

class TemplateRests : public ::testing::TestWithParam<RestCase> {};

TEST_P(TemplateRests, LevelAtRideHeightAndStill) {
    const RestCase k = GetParam();
    TemplateScene s;
    s.addGround(k.slope);
    CarController& c = s.addTemplateCar(0, {}, k.yaw, k.slope);
    s.steps(150);  // 3 s to settle
    const Vector3 settled = c.transform().position();
    // lo and hi start on the wrong side of any plausible height, so the first reading replaces
    // both.
    float worstTilt = 0, lo = 1, hi = -1;
    for (int i = 0; i < 100; ++i) {
        s.steps(1);
        worstTilt = std::max(worstTilt, TemplateScene::tiltFrom(c, k.slope));
        lo = std::min(lo, TemplateScene::heightAbove(c, k.slope));
        hi = std::max(hi, TemplateScene::heightAbove(c, k.slope));
    }
    // Checking the lowest and the highest reading, not an average, also bounds any bobbing: the
    // height must stay within 0.035 to 0.043.
    EXPECT_NEAR(lo, kRide, 0.004f);
    EXPECT_NEAR(hi, kRide, 0.004f);
    EXPECT_LT(worstTilt, 3.f) << "degrees from the ground's normal";
    // Height and tilt look right on a car that slowly slides down the slope; the distance from the
    // settled position catches that.
    EXPECT_LT(vexa::distance(c.transform().position(), settled), 0.02f) << "creeps over 2 s";
    EXPECT_EQ(c.NumberOfWheelThatTouchGround, 4);
}

INSTANTIATE_TEST_SUITE_P(Grounds, TemplateRests,
                         ::testing::Values(RestCase{0, 0}, RestCase{0, 45}, RestCase{10, 0}, RestCase{10, 180},
                                           RestCase{10, 90}));

// ---- driving ----

struct Driven {
    TemplateScene s;
    // Points into s, so it is valid for as long as this Driven exists.
    CarController* car = nullptr;

    explicit Driven(int index = 0) {
        s.addGround();
        car = &s.addTemplateCar(index);
        s.steps(25);
    }
    // Full throttle until top speed; the seconds it took.
    float toTopSpeed(float limit = 5) {
        // The throttle stays pressed on return; a test that wants to brake or coast must release
        // it.
        s.device.press(KeyCode::UpArrow);
        for (int i = 1; i <= static_cast<int>(limit / kDt); ++i) {
            s.steps(1);
            // 95% counts as top speed, so tests that need the car at its limit run 25 more steps
            // afterwards.
            if (car->rb->velocity().magnitude() >= 0.95f * car->MaxSpeed) return static_cast<float>(i) * kDt;
        }
        // The limit also stands for not getting there, so a caller that cares must compare the
        // result with something below 5.
        return limit;
    }
};

TEST(CarTemplate, ReachesTopSpeedOnAStraightWithinAFewSeconds) {
    Driven d;
    CarController& c = *d.car;
    const float seconds = d.toTopSpeed();
    EXPECT_LT(seconds, 2.f) << "to 95% of " << c.MaxSpeed;
    EXPECT_GT(seconds, 0.3f) << "not a jump to full speed";
    float fastest = 0, worstTilt = 0;
    for (int i = 0; i < 150; ++i) {
        d.s.steps(1);
        fastest = std::max(fastest, c.rb->velocity().magnitude());
        worstTilt = std::max(worstTilt, TemplateScene::tiltFrom(c));
    }
    EXPECT_GT(fastest, 0.98f * c.MaxSpeed);
    EXPECT_LT(fastest, 1.05f * c.MaxSpeed) << "the clamp holds the top speed";
    // The car starts at x = 0 facing +z, so x and yaw directly measure how far it strays from the
    // straight.
    EXPECT_LT(std::fabs(c.transform().position().x), 0.05f) << "drives straight";
    EXPECT_LT(std::fabs(yawOf(c.transform())), 1.f);
    EXPECT_LT(worstTilt, 2.f);
    EXPECT_NEAR(TemplateScene::heightAbove(c), kRide, 0.006f);
}

struct TurnCase {
    KeyCode key;
    // The tracked yaw is multiplied by this, so one check serves both directions: -400 degrees to
    // the left becomes +400.
    float sign;  // +1 turning right (yaw grows)
};

class TemplateFullLock : public ::testing::TestWithParam<TurnCase> {};

TEST_P(TemplateFullLock, TurnsAndDriftsAtTopSpeedWithoutTipping) {
    const TurnCase k = GetParam();
    Driven d;
    CarController& c = *d.car;
    d.toTopSpeed();
    d.s.steps(25);
    d.s.device.press(k.key);
    YawTracker yaw(c.transform());
    float worstTilt = 0, slowest = 100, gripLeast = 100;
    int fewestWheels = 4;
    for (int i = 0; i < 200; ++i) {  // 4 s at full lock
        d.s.steps(1);
        yaw.sample(c.transform());
        worstTilt = std::max(worstTilt, TemplateScene::tiltFrom(c));
        slowest = std::min(slowest, c.rb->velocity().magnitude());
        gripLeast = std::min(gripLeast, c.CoeffZ);
        fewestWheels = std::min(fewestWheels, c.NumberOfWheelThatTouchGround);
    }
    EXPECT_GT(yaw.total * k.sign, 360.f) << "a full circle in 4 s";
    EXPECT_LT(worstTilt, 8.f) << "degrees of roll or pitch";
    EXPECT_GE(fewestWheels, 3);
    EXPECT_GT(slowest, 0.8f * c.MaxSpeed) << "keeps its speed round the turn";
    // Exact equality with the lower bound: the grip must reach refCoeffZ_Min at some step and
    // never go under it.
    EXPECT_FLOAT_EQ(gripLeast, c.refCoeffZ_Min) << "full lock drifts";
    int markPoints = 0;
    // Skid marks may be split over several trails, so points are summed across those found.
    for (const Trail* t : d.s.e.findObjectsOfType<Trail>()) markPoints += static_cast<int>(t->points.size());
    EXPECT_GT(markPoints, 40) << "the drift leaves skid marks";
    // Released, the car straightens out and regains its grip.
    d.s.device.release(k.key);
    // The throttle is still held for these 2 s, so the grip returns while the car drives straight
    // on.
    d.s.steps(100);
    EXPECT_FLOAT_EQ(c.CoeffZ, c.refCoeffZ_Max);
    EXPECT_LT(TemplateScene::tiltFrom(c), 2.f);
}

INSTANTIATE_TEST_SUITE_P(BothWays, TemplateFullLock,
                         ::testing::Values(TurnCase{KeyCode::RightArrow, 1}, TurnCase{KeyCode::LeftArrow, -1}));

TEST(CarTemplate, BrakesToAStopThenReverses) {
    Driven d;
    CarController& c = *d.car;
    d.toTopSpeed();
    d.s.steps(25);
    d.s.device.release(KeyCode::UpArrow);
    d.s.device.press(KeyCode::DownArrow);
    float stopped = -1;
    // Ends on the first step with no forward speed left; a stopped of -1 means that never came
    // within the 200 steps.
    for (int i = 1; i <= 200 && stopped < 0; ++i) {
        d.s.steps(1);
        if (forwardSpeed(c) <= 0) stopped = static_cast<float>(i) * kDt;
    }
    // Fatal, because -1 would pass the upper limit that follows.
    ASSERT_GT(stopped, 0) << "still rolling forward after 4 s of brake";
    EXPECT_LT(stopped, 2.5f);
    // Taken at the turning point, so the half unit below is pure reverse travel and not reduced by
    // the braking distance.
    const float z = c.transform().position().z;
    d.s.steps(150);
    EXPECT_LT(forwardSpeed(c), -0.5f) << "reversing";
    EXPECT_LT(c.transform().position().z, z - 0.5f);
    EXPECT_LT(c.DirBackward_, 0.f);
    EXPECT_LT(TemplateScene::tiltFrom(c), 3.f);
    // Let go: it rolls to a stop and stands.
    d.s.device.release(KeyCode::DownArrow);
    d.s.steps(400);
    EXPECT_LT(c.rb->velocity().magnitude(), 0.05f);
    EXPECT_NEAR(TemplateScene::heightAbove(c), kRide, 0.004f);
}

TEST(CarTemplate, LandsFromAJumpAndDrivesOn) {
    TemplateScene s;
    s.addGround();
    // A kicker: 1.5 units long, rising 0.3 (11 degrees), then a drop to the ground.
    GameObject& ramp = s.e.createObject("Ramp");
    ramp.tag = "Asphalt";
    auto mesh = std::make_shared<Mesh>();
    mesh->vertices = {{-1, 0, 3}, {-1, 0.3f, 4.5f}, {1, 0.3f, 4.5f}, {1, 0, 3}};
    // Same winding as the fixture's ground, clockwise seen from above, so the slope faces up.
    // There is no back side: past z = 4.5 the car is over the flat ground again.
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    ramp.addComponent<MeshCollider>().setMesh(std::move(mesh));
    CarController& c = s.addTemplateCar(0);
    s.steps(25);
    s.device.press(KeyCode::UpArrow);

    bool flew = false, landed = false;
    float highest = 0, worstTilt = 0, afterLanding = 0;
    int landedSteps = 0;
    // Runs until 100 steps, or 2 s, after the landing, and gives up after 6 s in total.
    for (int i = 0; i < 300 && landedSteps < 100; ++i) {
        s.steps(1);
        const float z = c.transform().position().z;
        const float h = TemplateScene::heightAbove(c);
        highest = std::max(highest, h);
        worstTilt = std::max(worstTilt, TemplateScene::tiltFrom(c));
        // Looked for beyond the lip at z = 4.5, so wheels leaving the surface on the run-up don't
        // count as the jump.
        if (z > 4.6f && c.NumberOfWheelThatTouchGround == 0) flew = true;
        if (flew && z > 5 && c.NumberOfWheelThatTouchGround == 4) landed = true;
        if (landed) {
            ++landedSteps;
            // The first 10 steps after touchdown, 0.2 s, are left out: the springs are still
            // taking up the fall.
            if (landedSteps > 10) afterLanding = std::max(afterLanding, h);
        }
    }
    ASSERT_TRUE(flew) << "left the ramp";
    ASSERT_TRUE(landed) << "back on four wheels";
    EXPECT_LT(highest, 0.6f);
    EXPECT_LT(afterLanding, kRide + 0.03f) << "no bounce once down";
    EXPECT_LT(worstTilt, 30.f) << "degrees, ramp and nose-first landing included";
    EXPECT_LT(TemplateScene::tiltFrom(c), 2.f);
    EXPECT_GT(c.rb->velocity().magnitude(), 0.9f * c.MaxSpeed) << "drives on";
    EXPECT_LT(std::fabs(yawOf(c.transform())), 3.f);
}

TEST(CarTemplate, OnItsRoofIsPutBackOnItsWheelsAtTheCheckpoint) {
    TemplateScene s;
    s.addGround();
    GameObject& checkpoint = s.e.createObject("1");
    checkpoint.tag = "Checkpoint";
    // Off the car's start position, so ending up near z = 3 shows that the car was moved here.
    checkpoint.transform().setPosition({0, 0, 3});
    CarController& c = s.addTemplateCar(0, {0, 0.15f, 0});
    // Half a turn about the length axis puts the roof down while the heading stays along +z.
    c.transform().setRotation(Quaternion::euler(0, 0, 180));
    bool cloudSeen = false;
    float respawnAt = -1;
    for (int i = 1; i <= 400; ++i) {
        s.steps(1);
        // Asked on each step because the cloud is gone again by the end. The car's own
        // RespawnCloud also holds a ParticleSystem but is switched off, and the empty check below
        // relies on the search passing it over.
        cloudSeen = cloudSeen || !s.e.findObjectsOfType<ParticleSystem>().empty();
        if (respawnAt < 0 && c.b_CarIsRespawning) respawnAt = static_cast<float>(i) * kDt;
    }
    EXPECT_GT(respawnAt, 2.f);
    EXPECT_LT(respawnAt, 2.5f) << "the roof trigger's 2 s, before the 3 s stuck timer";
    EXPECT_TRUE(s.e.log().contains("Car Respawn"));
    EXPECT_TRUE(cloudSeen) << "a puff of smoke where the car left";
    EXPECT_TRUE(s.e.findObjectsOfType<ParticleSystem>().empty()) << "and gone once it is back";
    EXPECT_FALSE(c.b_CarIsRespawning);
    const Vector3 p = c.transform().position();
    EXPECT_LT(std::hypot(p.x, p.z - 3), 0.1f);
    EXPECT_LT(TemplateScene::tiltFrom(c), 3.f);
    EXPECT_NEAR(TemplateScene::heightAbove(c), kRide, 0.006f);
    EXPECT_EQ(c.NumberOfWheelThatTouchGround, 4);
}

// ---- all 64 ----

template <class F> void visit(GameObject& o, int depth, const F& f) {
    // The object comes before its children, with the root at the depth passed in; f must not
    // reparent anything while the walk is on.
    f(o, depth);
    for (Transform* c : o.transform().children()) visit(c->gameObject(), depth + 1, f);
}

GameObject* parentOf(GameObject* o) {
    // Null in or no parent gives null out, so a missing object needs no separate check.
    Transform* p = o ? o->transform().parent() : nullptr;
    return p ? &p->gameObject() : nullptr;
}

// What the car code, the AI and the race manager rely on in a template.
void checkStructure(int index, GameObject& root, const nlohmann::json& entry) {
    SCOPED_TRACE(templateFile(index));
    char name[16];
    std::snprintf(name, sizeof name, "Car_%02d", index);
    EXPECT_EQ(root.name, name);
    EXPECT_EQ(root.tag, "Car");
    // -1 stands for no probe found. The root is depth 0, so three levels below the car is depth 3.
    int wrongLayer = 0, renderers = 0, depthOfProbe = -1, skids = 0, frontRays = 0;
    visit(root, 0, [&](GameObject& o, int depth) {
        if (o.layer() != kCarLayer) ++wrongLayer;
        if (o.getComponent<MeshRenderer>()) ++renderers;
        if (o.getComponent<vexa_game::SlowDownCar>()) depthOfProbe = depth;
        if (o.name == "a_Skid" && o.getComponent<AudioSource>()) ++skids;
        if (o.name == "Front_Ray_SlowCar") ++frontRays;
    });
    EXPECT_EQ(wrongLayer, 0) << "every object on the car layer";
    EXPECT_GE(renderers, 16) << "body parts and four wheels";
    EXPECT_EQ(depthOfProbe, 3) << "the nose probe three levels below the car";
    EXPECT_EQ(skids, 1);
    EXPECT_EQ(frontRays, 1);

    auto* rb = root.getComponent<Rigidbody>();
    // ASSERT here leaves this function, not the test, so a broken template is reported and the
    // loop in the caller goes on to the next.
    ASSERT_NE(rb, nullptr);
    // With the drag of 350 N per unit/s named in the fixture, a 0.02 s step takes away 7 / mass of
    // the sideways speed. At 3.5 kg that is twice the speed, so it flips sign at full size and
    // never dies out.
    EXPECT_GT(rb->mass, 3.5f) << "the slow-car grip needs the mass at a 0.02 s step";
    auto* c = root.getComponent<CarController>();
    ASSERT_NE(c, nullptr);
    auto* ai = root.getComponent<CarAI>();
    ASSERT_NE(ai, nullptr);
    EXPECT_FALSE(ai->enabled()) << "the race manager switches the AI on";
    EXPECT_NE(root.getComponent<vexa_game::CarPathFollow>(), nullptr);
    EXPECT_NE(root.getComponent<vexa_game::impact>(), nullptr);
    EXPECT_NE(root.getComponent<vexa_game::Vexa_Skid>(), nullptr);

    // Layers: the wheels see the road and walls, never a car.
    EXPECT_EQ(c->myLayerMask & (1 << kCarLayer), 0);
    EXPECT_NE(c->myLayerMask & (1 << kGroundLayer), 0);
    EXPECT_NE(ai->myLayerMask & (1 << kCarLayer), 0) << "the AI sees other cars";

    // Wheels: 0 front right, 1 front left, 2 rear right, 3 rear left.
    ASSERT_EQ(c->RayCastWheels.size(), 4u);
    ASSERT_EQ(c->Wheel_X_Rotate.size(), 4u);
    ASSERT_EQ(c->Wheel_Z_Rotate.size(), 4u);
    // Signs turn four corner checks into one: a rear left wheel at x = -0.06 gives -0.06 * -1 =
    // 0.06, above 0.03. The fixture's cars put wheel 0 on the left, so don't carry indices from
    // one to the other.
    const float sideOf[4] = {1, -1, 1, -1}, endOf[4] = {1, 1, -1, -1};
    for (size_t i = 0; i < 4; ++i) {
        ASSERT_NE(c->RayCastWheels[i], nullptr);
        const Vector3 at = c->RayCastWheels[i]->transform().localPosition();
        EXPECT_GT(at.x * sideOf[i], 0.03f) << "wheel " << i;
        EXPECT_GT(at.z * endOf[i], 0.05f) << "wheel " << i;
        ASSERT_NE(c->Wheel_X_Rotate[i], nullptr);
        ASSERT_NE(c->Wheel_Z_Rotate[i], nullptr);
        EXPECT_EQ(parentOf(c->Wheel_Z_Rotate[i]), c->Wheel_X_Rotate[i]);
        // The chain runs from the group through the X object to the Z object, so turning X carries
        // Z along while each keeps its own rotation.
        GameObject* group = parentOf(c->Wheel_X_Rotate[i]);
        ASSERT_NE(group, nullptr);
        EXPECT_NE(group, &root) << "skid marks hang on a wheel group";
        EXPECT_GT(group->transform().localPosition().x * sideOf[i], 0.03f);
        EXPECT_NE(c->Wheel_Z_Rotate[i]->getComponentInChildren<MeshRenderer>(true), nullptr) << "a wheel to spin";
    }

    // Colliders and the parts switched off around a respawn.
    for (GameObject* o : {c->Capsule_Front, c->Capsule_Rear}) {
        ASSERT_NE(o, nullptr);
        EXPECT_NE(o->getComponent<CapsuleCollider>(), nullptr);
    }
    ASSERT_NE(c->BodyCollider, nullptr);
    EXPECT_NE(c->BodyCollider->getComponent<BoxCollider>(), nullptr);
    EXPECT_EQ(c->frontCapsuleCollider, c->Capsule_Front);
    ASSERT_NE(c->ColliderCarOnBack, nullptr);
    EXPECT_TRUE(c->ColliderCarOnBack->isTrigger);
    EXPECT_NE(c->ColliderCarOnBack->gameObject().getComponent<vexa_game::CheckCarOnHisBack>(), nullptr);
    ASSERT_NE(c->Grp_BodyPlusBlobShadow, nullptr);
    EXPECT_NE(c->Grp_BodyPlusBlobShadow->getComponentInChildren<BlobShadow>(true), nullptr);
    EXPECT_NE(c->t_ApplyForce, nullptr);
    EXPECT_NE(c->camTarget, nullptr);
    ASSERT_NE(c->pivotCarSelection, nullptr);
    EXPECT_NE(c->pivotCarSelection->getComponent<vexa_game::pivotCarSelection>(), nullptr);
    EXPECT_EQ(c->carPathFollow, root.getComponent<vexa_game::CarPathFollow>());
    // Templates copied while racing, kept switched off in the car.
    auto* skid = root.getComponent<vexa_game::Vexa_Skid>();
    ASSERT_NE(skid->ObjTrail, nullptr);
    EXPECT_FALSE(skid->ObjTrail->activeSelf());
    EXPECT_NE(skid->ObjTrail->getComponent<Trail>(), nullptr);
    ASSERT_NE(c->RespawnCloud, nullptr);
    EXPECT_FALSE(c->RespawnCloud->activeSelf());
    EXPECT_NE(c->RespawnCloud->getComponent<ParticleSystem>(), nullptr);

    // The AI's right-flank rays start outside the car's own colliders.
    for (GameObject* pivot : {ai->obj_pivotCheckCarCollisionFrontRight, ai->obj_pivotCheckCarCollisionRearRight}) {
        ASSERT_NE(pivot, nullptr);
        // A body 0.14 wide has a half width of 0.07, so a pivot must sit beyond 0.075 to start
        // clear of the box.
        const float halfWidth = c->BodyCollider->getComponent<BoxCollider>()->size.x / 2;
        EXPECT_GT(pivot->transform().localPosition().x, halfWidth + 0.005f);
    }

    // Sounds.
    ASSERT_NE(c->audio_, nullptr);
    ASSERT_NE(c->objSkid_Sound, nullptr);
    ASSERT_NE(c->obj_CarImpact_Sound, nullptr);
    EXPECT_EQ(c->audio_->clipName, "engine");
    EXPECT_TRUE(c->audio_->loop);
    EXPECT_EQ(c->objSkid_Sound->clipName, "skid");
    EXPECT_EQ(c->obj_CarImpact_Sound->clipName, "impact_small");
    EXPECT_EQ(root.getComponent<AudioSource>(), c->obj_CarImpact_Sound) << "impact plays the car's first source";

    // Tuning from the table.
    EXPECT_FLOAT_EQ(c->MaxSpeed, std::stof(entry["speedLabel"].get<std::string>()));
    EXPECT_FLOAT_EQ(c->Force, entry["tuning"]["Force"].get<float>());
    EXPECT_FLOAT_EQ(c->eulerAngleVelocity.y, entry["tuning"]["steerRate"].get<float>());
}

TEST(CarTemplates, All64HaveTheirPartsAndTheirTableTuning) {
    TemplateScene s;
    const nlohmann::json table = carTable();
    // Checked first because indexing a const json array past its end is undefined, and the loop
    // goes up to 63.
    ASSERT_EQ(table["cars"].size(), 64u);
    float lastMaxSpeed = 0, lastForce = 0;
    for (int i = 0; i < 64; ++i) {
        const auto prefab = s.assets.loadPrefab(templateFile(i));
        ASSERT_NE(prefab, nullptr);
        checkStructure(i, *prefab->root, table["cars"][static_cast<size_t>(i)]);
        const auto* c = prefab->root->getComponent<CarController>();
        ASSERT_NE(c, nullptr);
        // Tuning rises a little from family to family and is shared within one.
        if (i % 8 == 0 && i > 0) {
            // Families are eight cars long: car 8 is compared with car 7, the last of the family
            // before.
            EXPECT_GT(c->MaxSpeed, lastMaxSpeed) << i;
            EXPECT_LT(c->MaxSpeed, lastMaxSpeed + 0.5f) << i;
            EXPECT_GE(c->Force, lastForce) << i;
        } else if (i > 0) {
            EXPECT_FLOAT_EQ(c->MaxSpeed, lastMaxSpeed) << i;
        }
        // Updated for each car, so inside a family the comparison is with the neighbour, not with
        // the first member.
        lastMaxSpeed = c->MaxSpeed;
        lastForce = c->Force;
    }
}

// Each car draws its body as one mesh (the pieces' colours are in its vertices) and each
// turning wheel as one of its own. No renderer draws here, so the merging is asked for.
TEST(CarTemplates, EachDrawsItsBodyAsOneMeshAndEachWheelAsOne) {
    TemplateScene s;
    std::vector<CarController*> cars;
    for (int i = 0; i < 64; ++i) cars.push_back(&s.addTemplateCar(i, {static_cast<float>(i), 0, 0}));
    for (CarController* c : cars)
        for (vexa::MeshCombiner* m : c->gameObject().getComponentsInChildren<vexa::MeshCombiner>())
            m->combine();
    vexa::DrawList list;
    list.gather(s.e, 3);
    for (int i = 0; i < 64; ++i) {
        SCOPED_TRACE(templateFile(i));
        const CarController& c = *cars[static_cast<size_t>(i)];
        const Transform* body = c.Grp_BodyPlusBlobShadow->transform().find("Grp_Body");
        ASSERT_NE(body, nullptr);
        int draws = 0, bodyDraws = 0, wheelDraws = 0;
        for (const vexa::MeshDraw& d : list.meshes) {
            if (!d.object->transform().isChildOf(c.transform())) continue;
            ++draws;
            // A true comparison adds 1, so both counters tally draws by the object they come from.
            bodyDraws += d.object == &body->gameObject();
            for (GameObject* w : c.Wheel_Z_Rotate) wheelDraws += d.object == w;
        }
        EXPECT_EQ(bodyDraws, 1);
        EXPECT_EQ(wheelDraws, 4);
        EXPECT_EQ(draws, 5) << "nothing else of the car draws on its own";
    }
}

TEST(CarTemplates, EveryOneStandsAndDrives) {
    for (int i = 0; i < 64; ++i) {
        SCOPED_TRACE(templateFile(i));
        // A fresh scene per car, gone at the end of the pass, so the cars can't affect one
        // another.
        Driven d(i);
        CarController& c = *d.car;
        d.s.steps(25);
        EXPECT_NEAR(TemplateScene::heightAbove(c), kRide, 0.004f);
        EXPECT_LT(TemplateScene::tiltFrom(c), 1.f);
        EXPECT_LT(d.toTopSpeed(), 2.f);
        d.s.steps(25);
        EXPECT_LT(std::fabs(c.transform().position().x), 0.05f);
        EXPECT_LT(TemplateScene::tiltFrom(c), 2.f);
    }
}

TEST(CarTemplates, FilesMatchTheTable) {
    const vexa::test::TempDir temp;
    const std::filesystem::path out = temp / "cars";
    const std::string python = vexa_test::findOnPath("python3");
    if (python.empty()) GTEST_SKIP() << "python3 is not available: the generated templates are not compared";
    const vexa_test::ChildResult r =
        vexa_test::runChild(python, {std::string(VEXA_SOURCE_DIR) + "/tools/make_cars.py", "--out", out.string()}, {});
    ASSERT_EQ(r.status, 0) << r.output;
    auto read = [](const std::filesystem::path& p) {
        // Binary, so the comparison is byte for byte. A file that can't be opened reads as empty.
        std::ifstream in(p, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    };
    int files = 0;
    for (int i = 0; i < 64; ++i) {
        const std::string name = templateFile(i).substr(5);  // without "cars/"
        EXPECT_EQ(read(out / name), read(assetsRoot() + "/cars/" + name))
            << name << " differs from what tools/make_cars.py writes: run it and commit the result";
        ++files;
    }
    // The generator must write exactly the 64 files compared above; an extra or missing one shows
    // here.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(out), std::filesystem::directory_iterator{}), files);
}

// ---- the headless demo ----

TEST(CarDemo, ScriptedLapStaysOnTheRoad) {
    const char* exe = std::getenv("VEXA_EXE");
    if (!exe) GTEST_SKIP() << "VEXA_EXE is not set";
    const vexa::test::TempDir temp;
    const std::string prefs = (temp / "prefs.sqlite").string();
    const vexa_test::ChildResult r = vexa_test::runChild(
        exe, {"--headless", "--scene-file", assetsRoot() + "/scenes/demo_one_car.json", "--script",
              assetsRoot() + "/scripts/demo_lap.txt", "--frames", "2400", "--prefs", prefs},
        {});
    ASSERT_EQ(r.status, 0) << r.output;
    std::istringstream lines(r.output);
    std::string line;
    int readings = 0, offRoad = 0, lastCheckpoint = 0;
    bool lapDone = false;
    while (std::getline(lines, line)) {
        if (line.rfind("lap 1 done", 0) == 0) lapDone = true;
        // Readings after the finished lap are ignored, so what the car does from there on can't
        // count as off the road.
        if (line.rfind("drive ", 0) != 0 || lapDone) continue;
        ++readings;
        if (line.find("surface=Asphalt") == std::string::npos) ++offRoad;
        const size_t at = line.find("checkpoint=");
        // 11 is the length of "checkpoint="; atoi reads the digits and stops at the next other
        // character. The maximum is kept, so a counter going back to a low number does no harm.
        if (at != std::string::npos) lastCheckpoint = std::max(lastCheckpoint, std::atoi(line.c_str() + at + 11));
    }
    EXPECT_TRUE(lapDone) << r.output;
    EXPECT_GT(readings, 25) << "a line a second";
    EXPECT_EQ(offRoad, 0) << r.output;
    EXPECT_GE(lastCheckpoint, 18) << "every checkpoint on the way";
}

} // namespace
} // namespace car_test
