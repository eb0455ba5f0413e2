// Respawn: the request, the hidden / glide / free-spot routine, the queue
// that makes cars heading for one checkpoint take turns, and respawn zones.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "car/car_fixture.h"
#include "car/car_path_follow.h"
#include "car/respawn_order.h"
#include "car/template_scene.h"

namespace car_test {
namespace {

using vexa_game::CarPathFollow;
using vexa_game::respawnOrder;

constexpr int kSecond = 50;  // fixed steps (and frames) per second

class RespawnScene : public CarScene {
public:
    respawnOrder* queue = nullptr;

    explicit RespawnScene(bool withQueue = true) {
        addGround();
        if (withQueue) queue = &e.createObject("RespawnOrderList").addComponent<respawnOrder>();
    }

    GameObject& addCheckpoint(const std::string& number, Vector3 at, float yawDeg = 0) {
        GameObject& cp = e.createObject(number);
        cp.tag = "Checkpoint";
        cp.transform().setPositionAndRotation(at, Quaternion::euler(0, yawDeg, 0));
        return cp;
    }

    CarParts addCarAt(const std::string& name, Vector3 at, bool ai = false) {
        CarSpec spec;
        spec.name = name;
        spec.position = at;
        spec.ai = ai;
        spec.playerNumber = ai ? 3 : 1;
        CarParts p = addCar(spec);
        // No stuck timer: only the requests the test makes.
        if (ai) p.car->b_CountdownActivate = true;
        return p;
    }

    // Frames run until `done` holds (checked after each frame), or -1 after `limit`.
    int framesUntil(const std::function<bool()>& done, int limit) {
        for (int i = 1; i <= limit; ++i) {
            steps(1);
            if (done()) return i;
        }
        return -1;
    }

    long respawnRequests() {
        const auto& lines = e.log().captured();
        return std::count(lines.begin(), lines.end(), "Car Respawn");
    }
};

bool hidden(const CarParts& p) {
    return p.rb->isKinematic() && !p.car->Grp_BodyPlusBlobShadow->activeSelf() && !p.car->BodyCollider->activeSelf();
}

TEST(Respawn, CarHidesGlidesAboveTheCheckpointAndComesBackFacingAlongIt) {
    RespawnScene s;
    s.addCheckpoint("1", {3, 0, 0}, 90);
    s.addCheckpoint("2", {-30, 0, 0});
    CarParts a = s.addCarAt("A", {2, 0.1f, 0});
    s.steps(25);
    const Vector3 start = a.root->transform().position();

    a.car->RespawnTheCar();
    EXPECT_TRUE(s.e.log().contains("Car Respawn"));
    EXPECT_TRUE(a.car->b_CarIsRespawning);
    EXPECT_TRUE(hidden(a));

    // One second hidden where it left.
    s.steps(kSecond - 2);
    EXPECT_LT(distance(a.root->transform().position(), start), 1e-3f);
    EXPECT_TRUE(hidden(a));

    // One second gliding; it reappears 0.5 above the checkpoint, turned like it.
    const int back = s.framesUntil([&] { return !a.rb->isKinematic(); }, 2 * kSecond);
    EXPECT_NEAR(back, kSecond + 2, 3);
    const Vector3 p = a.root->transform().position();
    EXPECT_NEAR(p.x, 3, 0.01f);
    EXPECT_NEAR(p.z, 0, 0.01f);
    EXPECT_NEAR(p.y, 0.5f, 0.05f);
    EXPECT_NEAR(yawOf(a.root->transform()), 90, 0.5f);
    EXPECT_TRUE(a.car->Grp_BodyPlusBlobShadow->activeSelf());
    EXPECT_TRUE(a.car->BodyCollider->activeSelf());
    EXPECT_TRUE(s.queue->carList.empty());
    EXPECT_TRUE(s.queue->listNumber.empty());
}

// The springs' last lengths are from where the car left the road, here the moment it rolled over in
// a crash, and the body still holds the speed it left with; a shipped car sent back comes down at
// rest on its new spot, level, and stays on the road's surface.
TEST(Respawn, ACarComesDownLevelAndAtRestWhateverItsSpringsAndSpeedWere) {
    TemplateScene s;
    s.addGround();
    GameObject& cp = s.e.createObject("1");
    cp.tag = "Checkpoint";
    cp.transform().setPosition({0, 0, 6});
    CarController& car = s.addTemplateCar(25);
    s.steps(25);
    const float restY = car.transform().position().y;
    car.RespawnTheCar();
    // What the body held when it left: a car sent back at full speed.
    car.rb->setVelocity({4.5f, 0, 1});
    car.rb->setAngularVelocity({0, 3, 0});
    // Lifted off the ground above the checkpoint, its wheels no longer measure anything.
    for (int i = 0; i < 3 * kSecond && car.transform().position().z < 6; ++i) s.steps(1);
    car.previous_Length2 = car.current_Length2 = {-0.04f, -0.06f, 0.03f, 0.12f};
    for (int i = 0; i < 2 * kSecond && car.rb->isKinematic(); ++i) s.steps(1);
    ASSERT_FALSE(car.rb->isKinematic());
    EXPECT_LT(car.rb->velocity().magnitude(), 0.2f);
    EXPECT_LT(car.rb->angularVelocity().magnitude(), 0.1f);
    float lowest = 1e9f, steepest = 0;
    for (int i = 0; i < kSecond; ++i) {
        s.steps(1);
        lowest = std::min(lowest, car.transform().position().y);
        steepest = std::max(steepest, vexa::angle(car.transform().up(), Vector3::up()));
    }
    EXPECT_LT(steepest, 3) << "degrees off level";
    EXPECT_GT(lowest, restY - 0.1f) << "sank into the road";
    EXPECT_NEAR(car.transform().position().y, restY, 0.01f);
}

TEST(Respawn, TwoCarsAtOneCheckpointTakeTurns) {
    RespawnScene s;
    GameObject& cp = s.addCheckpoint("1", {3, 0, 0});
    s.addCheckpoint("2", {-30, 0, 0});
    CarParts a = s.addCarAt("A", {2, 0.1f, 0});
    CarParts b = s.addCarAt("B", {2, 0.1f, 1.5f});
    s.steps(25);
    const Vector3 bStart = b.root->transform().position();

    a.car->RespawnTheCar();
    b.car->RespawnTheCar();
    ASSERT_EQ(s.queue->carList.size(), 2u);
    EXPECT_EQ(s.queue->checkPointNumber[0], &cp);
    EXPECT_EQ(s.queue->checkPointNumber[1], &cp);
    EXPECT_TRUE(s.queue->canMove[0]);
    EXPECT_FALSE(s.queue->canMove[1]);
    EXPECT_EQ(s.queue->listNumber, std::vector<int>{1});

    // A goes first; B waits hidden where it was.
    const int aBack = s.framesUntil([&] { return !a.rb->isKinematic(); }, 3 * kSecond);
    EXPECT_NEAR(aBack, 2 * kSecond, 3);
    EXPECT_TRUE(hidden(b));
    EXPECT_LT(distance(b.root->transform().position(), bStart), 1e-3f);
    ASSERT_EQ(s.queue->carList.size(), 1u);
    EXPECT_EQ(s.queue->carList[0], b.car);
    EXPECT_TRUE(s.queue->canMove[0]);  // the checkpoint passed to B
    EXPECT_EQ(s.queue->listNumber, std::vector<int>{1});

    // B takes its own second hidden and second of glide, then waits above A,
    // which has dropped onto the spot.
    s.steps(2 * kSecond + 20);
    EXPECT_TRUE(hidden(b));
    EXPECT_NEAR(b.root->transform().position().x, 3, 0.01f);
    EXPECT_NEAR(b.root->transform().position().y, 0.5f, 0.01f);
    EXPECT_TRUE(s.queue->carCanRespawn(b.car));
    EXPECT_EQ(s.queue->carList.size(), 1u);

    // A drives off: B is released at once.
    a.rb->setPosition({8, 0.1f, 0});
    const int bBack = s.framesUntil([&] { return !b.rb->isKinematic(); }, 10);
    EXPECT_GE(bBack, 1);
    EXPECT_LE(bBack, 2);
    EXPECT_TRUE(s.queue->carList.empty());
    EXPECT_TRUE(s.queue->listNumber.empty());
}

TEST(Respawn, CarsForDifferentCheckpointsDoNotWait) {
    RespawnScene s;
    s.addCheckpoint("1", {3, 0, 0});
    s.addCheckpoint("2", {-3, 0, 0});
    CarParts a = s.addCarAt("A", {2, 0.1f, 0});
    CarParts b = s.addCarAt("B", {-2, 0.1f, 0});
    s.steps(25);
    a.car->RespawnTheCar();
    b.car->RespawnTheCar();
    EXPECT_TRUE(s.queue->canMove[0]);
    EXPECT_TRUE(s.queue->canMove[1]);
    EXPECT_EQ(s.queue->listNumber, (std::vector<int>{1, 2}));

    int aBack = -1, bBack = -1;
    for (int i = 1; i <= 3 * kSecond && (aBack < 0 || bBack < 0); ++i) {
        s.steps(1);
        if (aBack < 0 && !a.rb->isKinematic()) aBack = i;
        if (bBack < 0 && !b.rb->isKinematic()) bBack = i;
    }
    EXPECT_NEAR(aBack, 2 * kSecond, 3);
    EXPECT_EQ(aBack, bBack);
    EXPECT_NEAR(b.root->transform().position().x, -3, 0.01f);
}

// After reappearing, a human car may not ask again for a second; an AI car may at once.
TEST(Respawn, HumanCarHasAGraceSecondAfterReappearing) {
    for (const bool ai : {false, true}) {
        SCOPED_TRACE(ai ? "AI car" : "human car");
        RespawnScene s;
        s.addCheckpoint("1", {3, 0, 0});
        CarParts a = s.addCarAt("A", {2, 0.1f, 0}, ai);
        // The landing routine would share and speed up the respawn clock.
        a.car->b_allowRandomCarValue = false;
        s.steps(25);
        a.car->RespawnTheCar();
        ASSERT_GT(s.framesUntil([&] { return !a.rb->isKinematic(); }, 3 * kSecond), 0);
        s.steps(1);

        a.car->RespawnTheCar();
        EXPECT_EQ(s.respawnRequests(), 2);
        if (ai) {
            EXPECT_TRUE(hidden(a));  // sent back at once
            continue;
        }
        // During the grace the request only writes the message.
        EXPECT_FALSE(a.rb->isKinematic());
        const int grace = s.framesUntil([&] { return !a.car->b_CarIsRespawning; }, 2 * kSecond);
        EXPECT_NEAR(grace, kSecond - 1, 2);
        a.car->RespawnTheCar();
        EXPECT_TRUE(hidden(a));
    }
}

TEST(Respawn, PauseStopsTheHiddenSecondAndTheGlide) {
    for (const int pauseAt : {20, 75}) {
        SCOPED_TRACE("paused after " + std::to_string(pauseAt) + " frames");
        RespawnScene s;
        s.addCheckpoint("1", {3, 0, 0});
        CarParts a = s.addCarAt("A", {2, 0.1f, 0});
        s.steps(25);
        a.car->RespawnTheCar();
        s.steps(pauseAt);

        a.car->Pause();
        const Vector3 frozen = a.root->transform().position();
        s.steps(kSecond);
        EXPECT_EQ(a.root->transform().position(), frozen);
        a.car->Pause();
        EXPECT_TRUE(a.rb->isKinematic());  // resuming keeps a respawning car kinematic

        const int back = s.framesUntil([&] { return !a.rb->isKinematic(); }, 3 * kSecond);
        EXPECT_NEAR(pauseAt + back, 2 * kSecond, 3);
        EXPECT_NEAR(a.root->transform().position().x, 3, 0.01f);
    }
}

TEST(Respawn, NearestCheckpointIsMeasuredFromTheRouteTarget) {
    struct Case {
        const char* what;
        bool follower;
        Vector3 target;
        const char* expected;
    };
    const Case cases[] = {
        {"from the car without a follower", false, {}, "2"},
        {"from the route target ahead", true, {0, 0, 4}, "1"},
        {"a tie goes to the checkpoint met first", true, {0, 0, 0}, "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RespawnScene s;
        s.addCheckpoint("1", {0, 0, 5});
        s.addCheckpoint("2", {0, 0, -5});
        CarParts a = s.addCarAt("A", {0, 0.1f, -4});
        if (c.follower) {
            GameObject& target = s.e.createObject("Target");
            target.transform().setPosition(c.target);
            auto& follow = a.root->addComponent<CarPathFollow>();
            follow.target = &target;
            a.car->carPathFollow = &follow;
        }
        s.steps(1);
        GameObject* cp = a.car->FindClosestCheckpoint();
        ASSERT_NE(cp, nullptr);
        EXPECT_EQ(cp->name, c.expected);
    }
    RespawnScene empty;
    CarParts a = empty.addCarAt("A", {0, 0.1f, 0});
    EXPECT_EQ(a.car->FindClosestCheckpoint(), nullptr);
}

TEST(Respawn, WithoutQueueOrCheckpointTheCarComesBackWhereItWas) {
    RespawnScene s(false);
    CarParts a = s.addCarAt("A", {0, 0.1f, 0});
    s.steps(25);
    const Vector3 start = a.root->transform().position();
    a.car->RespawnTheCar();
    const int back = s.framesUntil([&] { return !a.rb->isKinematic(); }, 3 * kSecond);
    EXPECT_NEAR(back, 2 * kSecond, 3);
    EXPECT_NEAR(a.root->transform().position().x, start.x, 1e-3f);
    EXPECT_NEAR(a.root->transform().position().y, start.y + 0.5f, 1e-2f);
}

TEST(Respawn, EnteringARespawnZoneSendsTheCarBack) {
    for (const char* tag : {"RespawnZone", "Untagged"}) {
        SCOPED_TRACE(tag);
        RespawnScene s;
        s.addCheckpoint("1", {3, 0, 0});
        CarParts a = s.addCarAt("A", {0, 0.1f, 0});
        s.steps(25);
        GameObject& zone = s.e.createObject("Zone");
        zone.tag = tag;
        zone.transform().setPosition(a.root->transform().position());
        auto& box = zone.addComponent<BoxCollider>();
        box.size = {1, 1, 1};
        box.isTrigger = true;
        s.steps(2);
        EXPECT_EQ(a.car->b_CarIsRespawning, std::string(tag) == "RespawnZone");
    }
}

// The queue on its own: a checkpoint passes on in order of request.
TEST(RespawnQueue, CheckpointPassesToTheNextCarThatWaitsForIt) {
    RespawnScene s;
    GameObject& one = s.addCheckpoint("1", {3, 0, 0});
    GameObject& two = s.addCheckpoint("2", {-3, 0, 0});
    CarParts cars[4] = {s.addCarAt("A", {0, 0.1f, 0}), s.addCarAt("B", {0, 0.1f, 2}), s.addCarAt("C", {0, 0.1f, 4}),
                        s.addCarAt("D", {0, 0.1f, 6})};
    respawnOrder& q = *s.queue;
    q.Vexa_AddCarToRespawnList(cars[0].car, &one);
    q.Vexa_AddCarToRespawnList(cars[1].car, &two);
    q.Vexa_AddCarToRespawnList(cars[2].car, &one);
    q.Vexa_AddCarToRespawnList(cars[3].car, &one);
    EXPECT_EQ(q.canMove, (std::vector<bool>{true, true, false, false}));
    EXPECT_TRUE(q.carCanGoToRespawnPosition(cars[0].car));
    EXPECT_FALSE(q.carCanGoToRespawnPosition(cars[2].car));

    EXPECT_TRUE(q.UpdateCarToRespawn(cars[0].car));
    EXPECT_EQ(q.carList, (std::vector<CarController*>{cars[1].car, cars[2].car, cars[3].car}));
    EXPECT_EQ(q.canMove, (std::vector<bool>{true, true, false}));  // C, the first waiting for 1
    EXPECT_EQ(q.listNumber, (std::vector<int>{2, 1}));

    EXPECT_TRUE(q.UpdateCarToRespawn(cars[1].car));  // nobody waits for 2
    EXPECT_EQ(q.canMove, (std::vector<bool>{true, false}));
    EXPECT_EQ(q.listNumber, (std::vector<int>{1}));
}

} // namespace
} // namespace car_test
