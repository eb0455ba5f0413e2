// Skid-mark trails grow while their object moves and stay where they were laid.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/render/trail.h"

using namespace vexa;

namespace {

// Moves an object along +x by step per frame for n frames.
void drive(Engine& e, GameObject& o, int frames, float step) {
    // The step comes before the frame, so the trail can see each new position, the last one
    // included.
    for (int i = 0; i < frames; ++i) {
        o.transform().translate({step, 0, 0}, Space::World);
        e.runFrames(1);
    }
}

} // namespace

TEST(Trail, GrowsOnlyWhileItsObjectMovesAndEmits) {
    Engine e;
    GameObject& o = e.createObject("Mark");
    Trail& t = o.addComponent<Trail>();
    t.minVertexDistance = 0.05f;
    e.runFrames(5);
    // May be 0 or 1, so the later counts are taken relative to it.
    const size_t start = t.points.size();
    EXPECT_LE(start, 1u) << "standing still lays at most the first point";

    drive(e, o, 10, 0.1f);
    // Each 0.1 step exceeds the 0.05 minimum, so each frame lays a point.
    EXPECT_EQ(t.points.size(), start + 10);

    drive(e, o, 10, 0.02f); // creeping: a point only every 0.05 units
    // Steps of 0.02 first pass 0.05 at the third, so points fall after 0.06, 0.12 and 0.18; the
    // last 0.02 lays none.
    EXPECT_EQ(t.points.size(), start + 13);

    const size_t before = t.points.size();
    e.runFrames(10);
    EXPECT_EQ(t.points.size(), before) << "parked";

    t.emitting = false;
    drive(e, o, 10, 0.1f);
    EXPECT_EQ(t.points.size(), before) << "not emitting";
}

TEST(Trail, DetachedTrailStaysWhereItWasLaid) {
    Engine e;
    GameObject& wheel = e.createObject("Wheel");
    GameObject& mark = e.createObject("Mark");
    // As a child, the mark is carried along by the wheel, which is the only object driven here.
    mark.transform().setParent(&wheel.transform(), false);
    Trail& t = mark.addComponent<Trail>();
    drive(e, wheel, 5, 0.1f);
    const size_t laid = t.points.size();
    ASSERT_GE(laid, 5u);
    EXPECT_NEAR(t.points.back().x, 0.5f, 1e-5f);

    // Passing true keeps the mark's world position, so it stays at x = 0.5 while the wheel drives
    // on.
    mark.transform().setParent(nullptr, true);
    drive(e, wheel, 10, 0.1f);
    EXPECT_EQ(t.points.size(), laid);
    EXPECT_NEAR(mark.transform().position().x, 0.5f, 1e-5f);
}

TEST(Trail, KeepsItsNewestPoints) {
    Engine e;
    GameObject& o = e.createObject("Mark");
    Trail& t = o.addComponent<Trail>();
    t.maxPoints = 4;
    drive(e, o, 10, 1);
    ASSERT_EQ(t.points.size(), 4u);
    EXPECT_NEAR(t.points.back().x, 10, 1e-5f);
    // Frames end at x = 1 to 10; with room for four points the oldest go first, leaving 7 to 10.
    EXPECT_NEAR(t.points.front().x, 7, 1e-5f);
}
