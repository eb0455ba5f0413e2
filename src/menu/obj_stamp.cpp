/*
 * Drops an element onto its place: it jumps to a set scale, appears with a sound, then moves to
 * its designed scale at a steady rate. AP_LogoAnimation records that designed scale and has to run
 * first.
 */
#include "menu/obj_stamp.h"

#include "platform/assets/field_traits.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/image.h"

namespace vexa_game {

void objStamp::reflect(vexa::Fields<objStamp>& f) {
    f("curve", &objStamp::curve)("t", &objStamp::t)("speed", &objStamp::speed)("startScale", &objStamp::startScale)(
        "_Source", &objStamp::_Source)("a_Boom", &objStamp::a_Boom)(
        "startScaleMovement", &objStamp::startScaleMovement)("b_WaitBeforMoving", &objStamp::b_WaitBeforMoving)(
        "b_AnimationEnded", &objStamp::b_AnimationEnded);
}

void objStamp::AP_LogoAnimation() {
    startScale = transform().localScale();
    startRoutine("land", land());
}

vexa::Routine objStamp::land() {
    if (b_WaitBeforMoving) co_await vexa::waitSeconds(0.25);
    transform().setLocalScale({startScaleMovement.x, startScaleMovement.y, 1});
    // Enabled after the jump, so the picture does not appear at its final size first.
    if (auto* image = getComponent<vexa::Image>()) image->setEnabled(true);
    t = 0;
    if (!a_Boom.empty() && _Source)
        if (auto* audio = engine().findModule<vexa::AudioService>())
            if (const vexa::AudioClip* clip = audio->clip(a_Boom)) _Source->playOneShot(clip);
    // The exact comparison can end because moveTowards stops on the target. From (3, 3, 1) to (1,
    // 1, 1) the distance is about 2.83, so speed 4 takes roughly 0.7 seconds.
    while (transform().localScale() != startScale) {
        co_await vexa::nextFrame();
        transform().setLocalScale(moveTowards(transform().localScale(), startScale, speed * time().deltaTime));
    }
    if (b_WaitBeforMoving) co_await vexa::waitSeconds(1);
    b_AnimationEnded = true;
}

} // namespace vexa_game
