// The curve-driven menu effects: pulse, bob and pop-in follow their curves, the bob moves only the
// axes it is given, the pop-in ends exactly at the curve's end; the sprite swap keeps the image's
// own sprite as its "off" picture.
#include <gtest/gtest.h>

#include "menu/obj_grow.h"
#include "menu/obj_translate.h"
#include "menu/select_a_sprite.h"
#include "menu/simple_scale.h"
#include "platform/core/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace vexa_game::test {
namespace {

using vexa::AnimationCurve;

// Runs each curve effect on an engine whose frame is fixed at 0.1 s, so a number of frames stands
// for a known curve time and the expected scale or position can be worked out by hand. Each test
// makes its own Rig, sets up a component on an object, runs frames and reads the object back. The
// sprite swap uses the same engine but follows no curve.
struct Rig {
    vexa::Engine e;
    Rig() { e.setFixedFrameTime(0.1); }
};

TEST(objGrow, ScalesByTheCurveOverAndOver) {
    Rig r;
    GameObject& o = r.e.createObject("Pulse");
    o.transform().setLocalScale({2, 3, 7});
    auto& grow = o.addComponent<objGrow>();
    // The curve rises from 1 at t = 0 to 2 at t = 1, so t = 0.3 gives 1.3 and the starting x of 2
    // becomes 2.6. The factor applies to the starting scale; multiplying the previous frame's
    // result would overshoot.
    grow.curve = AnimationCurve::linear(0, 1, 1, 2);
    grow.speed = 1;
    r.e.runFrames(3);  // t = 0.3
    EXPECT_NEAR(o.transform().localScale().x, 2 * 1.3f, 1e-4f);
    EXPECT_NEAR(o.transform().localScale().y, 3 * 1.3f, 1e-4f);
    // The z scale started at 7: the effect writes 1 there and neither keeps nor scales the old
    // value.
    EXPECT_EQ(o.transform().localScale().z, 1);
    r.e.runFrames(10);  // t = 1.3 wraps to 0.3
    EXPECT_NEAR(o.transform().localScale().x, 2 * 1.3f, 1e-3f);
}

TEST(objTranslate, MovesOnlyTheAxesItIsGiven) {
    Rig r;
    GameObject& o = r.e.createObject("Bob");
    o.transform().setLocalPosition({4, 10, 2});
    auto& bob = o.addComponent<objTranslate>();
    // The curve falls from 1 to 0.5, so t = 0.25 gives 0.875 and y goes from 10 to 8.75. Five
    // frames make 0.5 s, which puts the default speed at 0.5.
    bob.curve = AnimationCurve::linear(0, 1, 1, 0.5f);
    bob.AxisY = true;
    r.e.runFrames(1);
    // The new x and z must outlast the next frames; writing the whole starting position back would
    // return them to 4 and 2.
    o.transform().setLocalPosition({6, o.transform().localPosition().y, 9});  // moved by someone else
    r.e.runFrames(4);  // t = 0.25 at the default speed
    EXPECT_EQ(o.transform().localPosition().x, 6);
    EXPECT_EQ(o.transform().localPosition().z, 9);
    EXPECT_NEAR(o.transform().localPosition().y, 10 * 0.875f, 1e-4f);

    GameObject& ui = r.e.createObject("UiBob");
    auto& rt = ui.addComponent<vexa::RectTransform>();
    rt.anchoredPosition = {30, 40};
    auto& uiBob = ui.addComponent<objTranslate>();
    // A constant curve makes the result independent of time: x is 30 * 0.5 = 15 after any frame.
    uiBob.curve = AnimationCurve::constant(0, 1, 0.5f);
    uiBob.AxisX = true;
    r.e.runFrames(1);
    EXPECT_EQ(rt.anchoredPosition, Vector2(15, 40)) << "a UI element moves its anchored position";
}

TEST(SimpleScale, PopsInToTheCurvesEndAndStops) {
    Rig r;
    GameObject& o = r.e.createObject("Popup");
    auto& pop = o.addComponent<SimpleScale>();
    pop.rectTransform = &o.transform();
    pop.curveX = AnimationCurve::linear(0, 0, 1, 1);
    pop.curveY = AnimationCurve::linear(0, 0.5f, 1, 1);
    pop.speed = 4;  // at most 0.4 of the curve per 0.1 s frame
    r.e.runFrames(2);
    EXPECT_EQ(o.transform().localScale(), Vector3(1, 1, 1)) << "nothing before it is started";
    pop.startAnimation = true;
    r.e.runFrames(1);
    // At t = 0.4 the x curve gives 0.4 and the y curve 0.5 + 0.4 * 0.5 = 0.7.
    EXPECT_NEAR(o.transform().localScale().x, 0.4f, 1e-5f);
    EXPECT_NEAR(o.transform().localScale().y, 0.7f, 1e-5f);
    // Two more steps of 0.4 would reach 1.2, so the time has to be cut to 1 for the exact
    // comparisons below to hold.
    r.e.runFrames(2);
    EXPECT_EQ(pop.tmpTime, 1);
    EXPECT_FALSE(pop.startAnimation);
    EXPECT_EQ(o.transform().localScale(), Vector3(1, 1, 1));
}

TEST(SelectASprite, SwapsBetweenTheImagesOwnSpriteAndTheOnSprite) {
    Rig r;
    GameObject& o = r.e.createObject("Arrow");
    auto& image = o.addComponent<vexa::Image>();
    image.sprite = "arrow";
    auto& swap = o.addComponent<SelectASprite>();
    r.e.runFrames(1);
    swap.F_Sprite_ON();
    EXPECT_EQ(image.sprite, "arrow") << "no on sprite: nothing changes";
    swap.SpriteON = "arrow_lit";
    swap.F_Sprite_ON();
    EXPECT_EQ(image.sprite, "arrow_lit");
    // The test never assigns an off picture; "arrow" has to come from the image as it was before
    // the swap.
    swap.F_Sprite_OFF();
    EXPECT_EQ(image.sprite, "arrow");
}

} // namespace
} // namespace vexa_game::test
