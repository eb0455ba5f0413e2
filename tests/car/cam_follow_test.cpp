// The race camera: exact distance behind, lagging heading and height, viewports, pause.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "car/cam_follow.h"
#include "car/car_fixture.h"
#include "platform/render/camera.h"

namespace car_test {
namespace {

using vexa_game::Cam_Follow;

// Puts a camera with Cam_Follow behind a bare target object, moves the target, runs fixed steps
// and compares the camera's place and heading with values worked out by hand. The camera belongs
// 10 units behind the target in the ground plane and 5 above it; heading and height close a share
// of their gap per step, which is the damping times kDt. Most tests therefore call aim, then
// settle to start from a camera at rest, then aim again and step. The viewport and car-search
// tests use real cars from CarScene instead.
float headingOf(const Transform& t) { return t.eulerAngles().y; }

// Shortest signed difference in degrees.
float angleGap(float a, float b) { return mathf::deltaAngle(a, b); }

// The members are created in the order they are declared, so the camera object exists before its
// components and the Camera is there before Cam_Follow is added.
class CameraScene : public CarScene {
public:
    GameObject& target = e.createObject("camTarget");
    GameObject& cameraObject = e.createObject("Camera");
    Camera& camera = cameraObject.addComponent<Camera>();
    Cam_Follow& follow = cameraObject.addComponent<Cam_Follow>();

    CameraScene() {
        cameraObject.tag = "CarCamera";
        follow.target = &target;
    }

    void aim(Vector3 at, float headingDeg) {
        // Moves the target alone; the camera reacts in the next step.
        target.transform().setPositionAndRotation(at, Quaternion::euler(0, headingDeg, 0));
    }
    // Snaps the camera behind the target at once.
    void settle() {
        // With a damping of 1 / kDt the share per step is 1, so a single step closes both gaps
        // completely. The test's own damping is put back afterwards, which lets a test set it
        // before or after calling this.
        const float keepRotation = follow.rotationDamping, keepHeight = follow.heightDamping;
        follow.rotationDamping = follow.heightDamping = 1 / kDt;
        steps(1);
        follow.rotationDamping = keepRotation;
        follow.heightDamping = keepHeight;
    }
    float horizontalDistance() const {
        // Height is left out because it lags on its own, while the distance over the ground must
        // hold at every step.
        const Vector3 d = target.transform().position() - cameraObject.transform().position();
        return std::sqrt(d.x * d.x + d.z * d.z);
    }
};

TEST(CamFollow, DampingOfAWholeStepOrMoreSwingsAtOnce) {
    // The shares are 1 and 3. The second must be held to 1, or the camera would swing past the
    // target's heading.
    for (const float damping : {1 / kDt, 3 / kDt}) {
        SCOPED_TRACE(damping);
        CameraScene s;
        s.follow.rotationDamping = damping;
        s.follow.heightDamping = damping;
        s.aim({1, 0, 2}, 0);
        s.settle();
        s.aim({1, 0, 2}, 120);
        s.steps(1);
        EXPECT_NEAR(angleGap(headingOf(s.cameraObject.transform()), 120), 0, 0.01f);
        EXPECT_NEAR(s.cameraObject.transform().position().y, 5, 1e-4f);
    }
}

TEST(CamFollow, TurnsTheShortWayRoundThroughZero) {
    CameraScene s;
    s.follow.rotationDamping = 0.25f / kDt;  // a quarter of the gap per step
    s.aim({}, 350);
    s.settle();
    s.aim({}, 10);
    s.steps(1);
    // The gap from 350 to 10 is 20 degrees the short way, and a quarter of it is 5, hence 355. The
    // long way would have led to 265.
    EXPECT_NEAR(angleGap(headingOf(s.cameraObject.transform()), 355), 0, 0.01f);
    // After 40 more steps 15 * 0.75^40 is left, about 0.00015 degrees, well inside the last
    // check's tolerance.
    for (int i = 0; i < 40; ++i) {
        s.steps(1);
        // Positive while the heading is still short of 10, so the lower bound below catches an
        // overshoot.
        const float gap = angleGap(headingOf(s.cameraObject.transform()), 10);
        EXPECT_LE(gap, 15.01f);  // never the long way: the gap only shrinks
        EXPECT_GE(gap, -0.01f);
    }
    EXPECT_NEAR(angleGap(headingOf(s.cameraObject.transform()), 10), 0, 0.01f);
}

TEST(CamFollow, HeightLagsWhileTheHorizontalDistanceStaysExact) {
    CameraScene s;
    s.follow.rotationDamping = 5;
    s.follow.heightDamping = 5;  // 10 % of the gap per step
    s.aim({2, 1, -3}, 30);
    s.settle();
    EXPECT_NEAR(s.cameraObject.transform().position().y, 6, 1e-4f);

    s.aim({2, 4, -3}, 30);  // the target jumps 3 up
    float y = 6;
    for (int i = 0; i < 5; ++i) {
        s.steps(1);
        // The goal is the target's 4 plus 5, so the height goes from 6 to 6.3, then 6.57, and so
        // on.
        y += (9 - y) * 0.1f;
        EXPECT_NEAR(s.cameraObject.transform().position().y, y, 1e-3f);
        EXPECT_NEAR(s.horizontalDistance(), 10, 1e-3f);
    }
    // Always looking at the target.
    const Vector3 toTarget = (s.target.transform().position() - s.cameraObject.transform().position()).normalized();
    // Both are unit vectors, so the distance between them is close to zero when the directions
    // agree.
    EXPECT_LT(distance(s.cameraObject.transform().forward(), toTarget), 1e-4f);
}

TEST(CamFollow, ViewportsOfTheSplitScreens) {
    CarScene cars;
    CarParts p = cars.addCar();
    struct Case {
        const char* what;
        bool horizontal;
        bool split;
        std::string player;
        ViewportRect expected;
    };
    const ViewportRect kept{0.5f, 0, 0.5f, 1};  // what the scene gave the camera
    // A half screen for P1 or P2 is a full-height rectangle shifted by half: y = 0.5 covers 0.5 to
    // 1.5 and y = -0.5 covers -0.5 to 0.5, so the part on the screen is the upper or the lower
    // half.
    const Case cases[] = {
        {"one player", false, false, "", kept},
        {"side by side, left half", false, true, "", {0, 0, 0.5f, 1}},
        {"upper half for P1", true, true, "P1", {0, 0.5f, 1, 1}},
        {"lower half for P2", true, true, "P2", {0, -0.5f, 1, 1}},
        {"other player names keep the viewport", true, true, "P3", kept},
        {"no split keeps the viewport", true, false, "P1", kept},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject& o = cars.e.createObject("Camera");
        auto& camera = o.addComponent<Camera>();
        // Set before the init call, so that a case that should leave the viewport alone can be
        // told from one that writes a new one.
        camera.rect = kept;
        auto& follow = o.addComponent<Cam_Follow>();
        if (c.horizontal) follow.InitCameraHorizontal(*p.car, c.split, c.player);
        else follow.InitCamera(*p.car, c.split);
        // The target is taken from the car in every case, also where the viewport stays as it was.
        EXPECT_EQ(follow.target, p.car->camTarget);
        EXPECT_EQ(camera.rect.x, c.expected.x);
        EXPECT_EQ(camera.rect.y, c.expected.y);
        EXPECT_EQ(camera.rect.width, c.expected.width);
        EXPECT_EQ(camera.rect.height, c.expected.height);
    }
}

TEST(CamFollow, TwoPausesLeaveTheCameraFollowingAgain) {
    CameraScene s;
    s.follow.rotationDamping = 1 / kDt;
    s.follow.heightDamping = 1 / kDt;
    s.aim({}, 0);
    s.settle();
    // Pause is a toggle: this call freezes the camera and the same call further down sets it free.
    s.follow.Pause();
    const Vector3 frozen = s.cameraObject.transform().position();
    s.aim({3, 0, 0}, 90);
    s.steps(5);
    EXPECT_EQ(s.cameraObject.transform().position(), frozen);
    s.follow.Pause();
    s.steps(1);
    EXPECT_NEAR(angleGap(headingOf(s.cameraObject.transform()), 90), 0, 0.01f);
    // The target stands at x = 3 facing along +x, so 10 behind it is x = -7, at height 5.
    EXPECT_LT(distance(s.cameraObject.transform().position(), Vector3(-7, 5, 0)), 1e-3f);
}

TEST(CamFollow, FindsTheLastCarByItself) {
    CarScene s;
    CarSpec spec;
    spec.name = "First";
    CarParts first = s.addCar(spec);
    CarSpec second;
    second.name = "Second";
    second.position = {2, 0.1f, 0};
    CarParts last = s.addCar(second);
    GameObject& o = s.e.createObject("Camera");
    auto& follow = o.addComponent<Cam_Follow>();
    // No target is set by hand here; the component has to find one during the step.
    follow.b_Find_Target_Automatically = true;
    s.steps(1);
    EXPECT_EQ(follow.target, last.car->camTarget);
    EXPECT_NE(follow.target, first.car->camTarget);
}

} // namespace
} // namespace car_test
