/*
 * Writes one of two sprite names into the image that start finds on the same object, replacing
 * whatever sr held before.
 */
#include "menu/select_a_sprite.h"

#include "platform/assets/field_traits.h"
#include "platform/ui/image.h"

namespace vexa_game {

void SelectASprite::reflect(vexa::Fields<SelectASprite>& f) {
    f("SpriteOFF", &SelectASprite::SpriteOFF)("SpriteON", &SelectASprite::SpriteON)("sr", &SelectASprite::sr);
}

void SelectASprite::start() {
    sr = getComponent<vexa::Image>();
    // Saved before the first swap, so that switching off can bring the original picture back.
    if (sr && SpriteOFF.empty()) SpriteOFF = sr->sprite;
}

void SelectASprite::F_Sprite_ON() {
    if (sr && !SpriteON.empty()) sr->sprite = SpriteON;
}

void SelectASprite::F_Sprite_OFF() {
    if (sr) sr->sprite = SpriteOFF;
}

} // namespace vexa_game
