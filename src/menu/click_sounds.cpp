/*
 * Gives each button and toggle found under its object at start a listener that leads to Click.
 * Controls added later get none, and without a sound player the presses stay silent.
 */
#include "menu/click_sounds.h"

#include "menu/manage_audio.h"
#include "platform/assets/field_traits.h"
#include "platform/ui/button.h"
#include "platform/ui/toggle.h"

namespace vexa_game {

void ClickSounds::reflect(vexa::Fields<ClickSounds>& f) {
    f("sounds", &ClickSounds::sounds)("soundNumber", &ClickSounds::soundNumber);
}

void ClickSounds::start() {
    // Pages hidden now are included: they click once they are shown.
    for (vexa::Button* b : gameObject().getComponentsInChildren<vexa::Button>(true))
        b->onClick.addListener([this] { Click(); });
    // The new value is ignored, so switching on and switching off both click.
    for (vexa::Toggle* t : gameObject().getComponentsInChildren<vexa::Toggle>(true))
        t->onValueChanged.addListener([this](bool) { Click(); });
}

void ClickSounds::Click() {
    if (sounds) sounds->PlayASound(soundNumber);
}

} // namespace vexa_game
