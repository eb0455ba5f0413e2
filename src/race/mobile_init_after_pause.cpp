/*
 * Notes once, in start(), whether the touch canvas is active, and later shows it again on that
 * condition; a canvas hidden from the beginning therefore stays hidden when ActivateMobileInput is
 * called.
 */
#include "race/mobile_init_after_pause.h"

#include "platform/assets/field_traits.h"

namespace vexa_game {

void MobileInitAfterPause::reflect(vexa::Fields<MobileInitAfterPause>& f) {
    f("MobileInputCanvas", &MobileInitAfterPause::MobileInputCanvas)(
        "b_MobileInputActivated", &MobileInitAfterPause::b_MobileInputActivated);
}

void MobileInitAfterPause::start() { b_MobileInputActivated = MobileInputCanvas && MobileInputCanvas->activeSelf(); }

void MobileInitAfterPause::ActivateMobileInput() {
    if (b_MobileInputActivated && MobileInputCanvas) MobileInputCanvas->setActive(true);
}

} // namespace vexa_game
