// Skid marks follow the skid sound: one mark per wheel group while the
// sound plays and the wheels touch, left behind when the skid ends.
#include <gtest/gtest.h>

#include "ai/car_ai.h"
#include "car/car_fixture.h"
#include "car/impact.h"
#include "car/vexa_skid.h"
#include "championship/championship_m.h"
#include "platform/render/trail.h"

namespace car_test {
namespace {

using vexa_game::CarAI;
using vexa_game::Vexa_Skid;

class SkidScene : public CarScene {
public:
    CarParts car;
    Vexa_Skid* skid = nullptr;
    GameObject* frontRay = nullptr;
    GameObject* trailTemplate = nullptr;

    CarAI* ai = nullptr;

    // The optional manager is created before the car, so it is already there when the skid
    // component starts. The ten steps at the end let the components start and the car come to rest
    // on the ground before a test begins.
    explicit SkidScene(bool withChampionship = false, bool globalSkidMarks = true, bool aiCar = false) {
        addGround();
        if (withChampionship) {
            auto& champ = e.createObject("championshipManager").addComponent<vexa_game::championshipM>();
            champ.b_GlobalSkidMark = globalSkidMarks;
        }
        trailTemplate = &e.createObject("SkidTrail");
        trailTemplate->transform().setPosition({0, 0.2f, 0});
        trailTemplate->setActive(false);

        car = addCar();
        car.car->SpringHeight = 0.2f;  // reach the ground from the wheel groups
        frontRay = &e.createObject("Front_Ray_SlowCar");
        frontRay->transform().setParent(&car.root->transform(), false);
        frontRay->transform().setLocalPosition({0, 0, 0.12f});
        skid = &car.root->addComponent<Vexa_Skid>();
        skid->ObjTrail = trailTemplate;
        car.root->addComponent<vexa_game::impact>();
        if (aiCar) ai = &car.root->addComponent<CarAI>();
        steps(10);
    }

    void skidding(bool on, int frames = 1) {
        // The mute flag is the skid signal: unmuted means skidding. It is written again before
        // each step, so a change made by a component during one step does not carry into the next.
        for (int i = 0; i < frames; ++i) {
            car.skidSound->mute = !on;
            steps(1);
        }
    }
    // A slot of listCurrentTrail is null while its wheel group has no mark, so this counts only
    // marks still following the car.
    int attached() const {
        int n = 0;
        for (GameObject* m : skid->listCurrentTrail) n += m != nullptr;
        return n;
    }
    // Counts attached and left-behind marks alike. The template gets no Trail in this scene, so it
    // adds nothing to the number.
    int marks() const { return static_cast<int>(e.findObjectsOfType<Trail>().size()); }
};

TEST(SkidMarks, StartFindsTheSoundTheFrontRayAndTheWheelGroups) {
    SkidScene s;
    EXPECT_EQ(s.skid->carSkidSound, s.car.skidSound);
    EXPECT_EQ(s.skid->Front_Ray, s.frontRay);
    ASSERT_EQ(s.skid->Grp_Wheels.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(s.skid->Grp_Wheels[i], &s.car.wheelX[i]->transform().parent()->gameObject());
    EXPECT_EQ(s.skid->listCurrentTrail.size(), 4u);
    EXPECT_FLOAT_EQ(s.skid->rayDistance, 0.2f);
}

TEST(SkidMarks, EachSkidLeavesFourMarksBehind) {
    SkidScene s;
    // A mark starts on the change from silent to skidding, so one muted frame has to come first.
    // Despite its name, lastFrameSkid is true after that silent frame.
    s.skidding(false);
    EXPECT_TRUE(s.skid->lastFrameSkid);
    s.skidding(true);
    ASSERT_EQ(s.attached(), 4);
    for (size_t i = 0; i < 4; ++i) {
        GameObject* mark = s.skid->listCurrentTrail[i];
        EXPECT_EQ(mark->transform().parent(), &s.skid->Grp_Wheels[i]->transform());
        EXPECT_TRUE(mark->activeInHierarchy());
        EXPECT_NEAR(mark->transform().localPosition().y, 0.2f - 0.2f + 0.16f, 1e-5f);
        EXPECT_NE(mark->getComponent<Trail>(), nullptr);
    }
    GameObject* first = s.skid->listCurrentTrail[0];
    s.skidding(true, 5);
    EXPECT_EQ(s.skid->listCurrentTrail[0], first);  // the same marks keep following
    EXPECT_EQ(s.marks(), 4);

    // Detaching must keep the world position. The tolerance of 0.05 leaves room for the car's
    // movement during the step in which the mark is released.
    const Vector3 left = first->transform().position();
    s.skidding(false);
    EXPECT_EQ(s.attached(), 0);
    EXPECT_EQ(first->transform().parent(), nullptr);
    EXPECT_LT(distance(first->transform().position(), left), 0.05f);

    s.skidding(true);  // a new skid, new marks; the old ones stay
    EXPECT_EQ(s.attached(), 4);
    EXPECT_EQ(s.marks(), 8);
}

TEST(SkidMarks, FrontRayOffTheGroundDetachesTheMarksUntilTheNextSkid) {
    SkidScene s;
    s.skidding(false);
    s.skidding(true);
    ASSERT_EQ(s.attached(), 4);
    // One unit up, the front ray no longer reaches the ground with its length of 0.2, and all four
    // marks are released although the sound still plays.
    s.frontRay->transform().setLocalPosition({0, 1, 0.12f});
    s.skidding(true);
    EXPECT_EQ(s.attached(), 0);
    // Ground contact alone does not bring marks back. Only a muted frame followed by an unmuted
    // one starts a new set.
    s.frontRay->transform().setLocalPosition({0, 0, 0.12f});
    s.skidding(true, 5);
    EXPECT_EQ(s.attached(), 0);  // still the same skid
    s.skidding(false);
    s.skidding(true);
    EXPECT_EQ(s.attached(), 4);
}

TEST(SkidMarks, AnAICarSkidsOnlyDuringAnImpact) {
    // With a CarAI on the car, the components drive the mute flag themselves, so this test steps
    // the scene directly instead of calling skidding(), which would overwrite it.
    SkidScene s(false, true, true);
    EXPECT_TRUE(s.car.skidSound->mute);
    s.ai->b_Impact = true;
    s.steps(1);
    EXPECT_FALSE(s.car.skidSound->mute);
    s.ai->b_Impact = false;
    s.steps(1);
    EXPECT_TRUE(s.car.skidSound->mute);
}

// Marks are removed only when a manager exists and its switch is off; without a manager they stay.
// The skid component itself leaves the car, so a later skid finds nothing that could make a mark.
TEST(SkidMarks, ChampionshipSwitchRemovesThemForTheWholeGame) {
    struct Case {
        bool championship;
        bool globalSkidMarks;
        bool kept;
    };
    for (const Case c : {Case{false, false, true}, Case{true, true, true}, Case{true, false, false}}) {
        SCOPED_TRACE(testing::Message() << "manager " << c.championship << ", switch " << c.globalSkidMarks);
        SkidScene s(c.championship, c.globalSkidMarks);
        EXPECT_EQ(s.car.root->getComponent<Vexa_Skid>() != nullptr, c.kept);
        s.skidding(false);
        s.skidding(true);
        EXPECT_EQ(s.marks(), c.kept ? 4 : 0);
    }
}

} // namespace
} // namespace car_test
