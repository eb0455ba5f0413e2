// The results stamp: it lands at its own scale after distance / speed seconds, with its bang, and
// says so only after arriving (one more second with the waiting flag).
#include <gtest/gtest.h>

#include "menu/obj_stamp.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/ui/image.h"

namespace vexa_game::test {
namespace {

// Sets up a stamp with its image and sound source and steps it in frames of 0.01 s, fine enough to
// check on both sides of each expected moment. The image starts disabled and the source silent, so
// seeing either one on proves that the animation did it. The same checks run with and without the
// waiting flag, which moves them all by a fixed delay.
struct StampRig {
    vexa::Engine e;
    vexa::AudioService& audio = e.addModule(std::make_unique<vexa::AudioService>());
    objStamp* stamp = nullptr;
    vexa::Image* image = nullptr;
    vexa::AudioSource* source = nullptr;

    explicit StampRig(bool waitBeforeMoving) {
        e.setFixedFrameTime(0.01);
        GameObject& o = e.createObject("Stamp");
        image = &o.addComponent<vexa::Image>();
        image->setEnabled(false);
        source = &o.addComponent<vexa::AudioSource>();
        source->playOnAwake = false;
        stamp = &o.addComponent<objStamp>();
        stamp->_Source = source;
        stamp->a_Boom = "stamp";
        stamp->b_WaitBeforMoving = waitBeforeMoving;
        e.runFrames(1);
    }
    // Adding 0.5 rounds to the nearest frame: a quotient that lands just under 1120 for 11.2 s
    // would otherwise lose a frame in the cast.
    void seconds(double s) { e.runFrames(static_cast<int>(s / 0.01 + 0.5)); }
};

TEST(objStamp, LandsAfterDistanceOverSpeedSeconds) {
    for (bool wait : {false, true}) {
        StampRig r(wait);
        r.stamp->AP_LogoAnimation();
        const double before = wait ? 0.25 : 0;  // sqrt(32) / 0.5 = 11.31 s of shrinking
        r.seconds(before + 0.02);
        EXPECT_TRUE(r.image->enabled());
        EXPECT_TRUE(r.source->isPlaying()) << "the bang";
        EXPECT_GT(r.stamp->transform().localScale().x, 4.9f);
        r.seconds(11.2);
        // Without the wait this is 11.22 s, just before the landing at 11.31; the next check is at
        // 11.42, just after. With the wait all three move 0.25 s later.
        EXPECT_FALSE(r.stamp->Vexa_CheckIfAnimationEnded());
        r.seconds(0.2);
        EXPECT_EQ(r.stamp->transform().localScale(), Vector3(1, 1, 1));
        EXPECT_EQ(r.stamp->Vexa_CheckIfAnimationEnded(), !wait) << "the waiting flag adds a second";
        if (wait) {
            // Landing at 11.56 s plus one second gives 12.56. The checks fall at 12.47 and 12.67,
            // on either side of it.
            r.seconds(0.8);
            EXPECT_FALSE(r.stamp->b_AnimationEnded);
            r.seconds(0.2);
            EXPECT_TRUE(r.stamp->b_AnimationEnded);
        }
    }
}

} // namespace
} // namespace vexa_game::test
