/*
 * Sets the image's fill every frame from the background load: a progress of 0.45 fills half, and
 * no load empties it.
 */
#include "menu/loading_bar.h"

#include <algorithm>

#include "platform/assets/field_traits.h"
#include "platform/ui/image.h"

namespace vexa_game {

void LoadingBar::reflect(vexa::Fields<LoadingBar>&) {}

void LoadingBar::update() {
    auto* image = getComponent<vexa::Image>();
    if (!image) return;
    const auto progress = engine().scenes().backgroundProgress();
    image->fillAmount = progress ? std::clamp(*progress / 0.9f, 0.0f, 1.0f) : 0.0f;
}

} // namespace vexa_game
