// AI trigger zones and the side-contact component.
#include <gtest/gtest.h>

#include "ai/ai_rig.h"
#include "ai/check_other_car_collision.h"
#include "ai/triggers_ai.h"
#include "race/track/track_zone.h"

namespace vexa_game::test {
namespace {

struct ZoneRig {
    AiRig rig;
    std::vector<AiCar> cars;  // player 1 human, players 2 and 3 AI
    TriggersAI* zone = nullptr;

    explicit ZoneRig(std::vector<bool> allow, std::vector<float> offsets, std::vector<int> rates) {
        for (int n = 1; n <= 3; ++n) cars.push_back(rig.car(n, {2.f * static_cast<float>(n), 0, 0}, n != 1));
        cars[0].ai->Target = cars[0].target;  // a human's driver never starts; give it a target to watch
        GameObject& o = rig.e.createObject("Zone");
        o.tag = "TriggerAI";
        zone = &o.addComponent<TriggersAI>();
        zone->l_allowRandomValue = std::move(allow);
        zone->l_targetsValues = std::move(offsets);
        zone->successRate_BestTargetPos = std::move(rates);
        rig.e.runFrames(1);
        for (const AiCar& c : cars) c.target->transform().setLocalPosition({0, 0, 0});
        // The roster as the race manager hands it over, empty entries included.
        zone->InitTriggersAI({cars[0].car, cars[1].car, nullptr, cars[2].car});
    }
    float targetX(int slot) const { return cars[static_cast<size_t>(slot)].target->transform().localPosition().x; }
};

TEST(TriggersAI, TheRosterIsTakenInOrderWithoutEmptyEntries) {
    ZoneRig z({true}, {0}, {100});
    ASSERT_EQ(z.zone->l_Cars.size(), 3u);
    for (size_t k = 0; k < 3; ++k) EXPECT_EQ(z.zone->l_Cars[k], z.cars[k].ai);
}

TEST(TriggersAI, ZoneRules) {
    // Positions 0 (human) and 1 take part; position 2 lies beyond l_allowRandomValue.
    ZoneRig z({false, false}, {0.3f, -0.2f, 0.4f}, {100, 100, 100});

    z.zone->onTriggerEnter(*z.cars[0].body);
    EXPECT_EQ(z.targetX(0), 0) << "a human car is never moved";
    EXPECT_TRUE(z.cars[0].ai->allowRandomValues);

    z.zone->onTriggerEnter(*z.cars[2].body);
    EXPECT_EQ(z.targetX(2), 0) << "beyond the zone's lists";
    EXPECT_TRUE(z.cars[2].ai->allowRandomValues);

    z.cars[1].object->tag = "Untagged";
    z.zone->onTriggerEnter(*z.cars[1].body);
    EXPECT_EQ(z.targetX(1), 0) << "only colliders tagged Car count";
    z.cars[1].object->tag = "Car";

    z.zone->onTriggerEnter(*z.cars[1].body);
    EXPECT_FLOAT_EQ(z.targetX(1), -0.2f);
    EXPECT_FALSE(z.cars[1].ai->allowRandomValues);

    // With random values off, later draws and side-by-side moves leave the target alone.
    z.cars[1].ai->successRate_BestTargetPos = -1;
    z.cars[1].ai->F_RandomCarValues();
    EXPECT_FLOAT_EQ(z.targetX(1), -0.2f);
}

TEST(TriggersAI, AZoneRateIsTheChanceThatItApplies) {
    struct Case {
        int rate;
        int minApplied, maxApplied;  // out of 200 entries
    };
    for (const Case& c : {Case{100, 200, 200}, Case{50, 70, 130}, Case{0, 0, 12}}) {
        ZoneRig z({true, true}, {0, 0.25f}, {c.rate, c.rate});
        int applied = 0;
        for (int i = 0; i < 200; ++i) {
            z.cars[1].target->transform().setLocalPosition({0, 0, 0});
            z.zone->onTriggerEnter(*z.cars[1].body);
            if (z.targetX(1) != 0) ++applied;
        }
        EXPECT_GE(applied, c.minApplied) << "rate " << c.rate;
        EXPECT_LE(applied, c.maxApplied) << "rate " << c.rate;
    }
}

TEST(TriggersAI, AZoneTheTrackLaidTakesItsValuesUnlessTheSceneSetsThem) {
    AiRig rig;
    AiCar c = rig.car(2);
    for (bool sceneValues : {false, true}) {
        SCOPED_TRACE(sceneValues ? "scene values" : "track values");
        GameObject& o = rig.e.createObject("TriggerAI_1");
        auto& data = o.addComponent<vexa_game::TrackZone>();
        data.targetOffsets = {0.3f};
        data.allowRandom = {false};
        data.successRates = {80};
        auto& zone = o.addComponent<TriggersAI>();
        if (sceneValues) zone.l_targetsValues = {-0.1f};
        zone.InitTriggersAI({c.car});
        EXPECT_EQ(zone.l_targetsValues, (std::vector<float>{sceneValues ? -0.1f : 0.3f}));
        EXPECT_EQ(zone.l_allowRandomValue, (std::vector<bool>{false}));
        EXPECT_EQ(zone.successRate_BestTargetPos, (std::vector<int>{80}));
        EXPECT_EQ(zone.l_Cars, (std::vector<CarAI*>{c.ai}));
    }
}

TEST(CheckOtherCarCollision, MovesTheCarsTargetSideways) {
    AiRig rig;
    AiCar c = rig.car(2);
    auto& side = c.object->addComponent<CheckOtherCarCollision>();
    side.ChangeCarTargetPosition(0.15f);  // no target yet: nothing to move
    side.car = c.ai;
    side.CarTarget = c.target;
    side.ChangeCarTargetPosition(0.15f);
    EXPECT_EQ(c.target->transform().localPosition(), Vector3(0.15f, 0, 0));
}

// Two AI cars side by side: `other` alongside `me`, 0.03 from its right flank, both started.
struct SideBySide {
    AiRig rig;
    AiCar me = rig.car(2);
    AiCar other = rig.car(3, {0.13f, 0, 0});

    SideBySide() {
        auto& side = other.object->addComponent<CheckOtherCarCollision>();
        side.car = other.ai;
        side.CarTarget = other.target;
        me.ai->CheckCarVelocity = true;
        other.ai->CheckCarVelocity = true;
        rig.e.runFrames(2);
    }
};

TEST(CarAISideBySide, ACarStayingOnTheRightMakesBothMoveApartForFourSeconds) {
    SideBySide s;
    AiRig& rig = s.rig;
    AiCar& me = s.me;
    AiCar& other = s.other;
    me.target->transform().setLocalPosition({0, 0, 0});
    other.target->transform().setLocalPosition({0, 0, 0});
    const float force = me.car->Force;

    me.ai->CheckObstacles();
    EXPECT_TRUE(me.ai->IsTouchingCar_OnHisRight);
    EXPECT_EQ(me.ai->SecondCarOnRight, other.object);
    rig.e.runFrames(55);  // 1.1 s
    EXPECT_FLOAT_EQ(me.target->transform().localPosition().x, -0.15f);
    EXPECT_FLOAT_EQ(other.target->transform().localPosition().x, 0.15f);
    rig.e.runFrames(50);  // 2.1 s: the drive force falls by 80 per second
    ASSERT_TRUE(me.ai->driveForce());
    EXPECT_NEAR(*me.ai->driveForce(), force - 80, 1.f);
    EXPECT_EQ(me.car->Force, force) << "the car's tuning stays; the driver asks for less";
    EXPECT_TRUE(me.ai->isRoutineRunning("Take_Decision_Because_Car_Touch_Other_Car_On_His_Right"));
    other.object->transform().setPosition({3, 0, 0});  // drops back: no new decision after this one
    rig.world.syncTransforms();
    rig.e.runFrames(100);  // 4.1 s
    EXPECT_FALSE(me.ai->IsTouchingCar_OnHisRight);
    EXPECT_FALSE(me.ai->driveForce()) << "the full force again";
    EXPECT_EQ(me.car->Force, force);
    EXPECT_EQ(me.target->transform().localPosition().x, 0);
    EXPECT_EQ(other.target->transform().localPosition().x, 0);
    EXPECT_EQ(me.ai->WaitBeforeTakingDecision, 0);
}


// A respawn in the middle of a side-by-side decision stops it; the car gets its full force back
// instead of keeping the lowered one for the rest of the race.
TEST(CarAISideBySide, ARespawnDuringADecisionGivesTheFullForceBack) {
    SideBySide s;
    AiCar& me = s.me;
    me.ai->CheckObstacles();
    s.rig.e.runFrames(105);  // 2.1 s into the decision
    ASSERT_TRUE(me.ai->driveForce());
    me.ai->StopCo();  // what a respawn does
    EXPECT_FALSE(me.ai->isRoutineRunning("Take_Decision_Because_Car_Touch_Other_Car_On_His_Right"));
    EXPECT_FALSE(me.ai->driveForce());
    EXPECT_EQ(me.ai->WaitBeforeTakingDecision, 0);
}

} // namespace
} // namespace vexa_game::test
