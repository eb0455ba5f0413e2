#include "menu/track_picture_image.h"

#include "menu/track_picture_maker.h"
#include "platform/assets/field_traits.h"
#include "platform/ui/image.h"
#include "state/pref_keys.h"

namespace vexa_game {

void TrackPictureImage::reflect(vexa::Fields<TrackPictureImage>& f) {
    f("sceneName", &TrackPictureImage::sceneName)("greyWhenLocked", &TrackPictureImage::greyWhenLocked)(
        "lockedTint", &TrackPictureImage::lockedTint);
}

void TrackPictureImage::update() {
    auto* image = getComponent<vexa::Image>();
    if (!image) return;
    if (!sceneName.empty()) image->sprite = trackPictureName(sceneName);
    const std::string prefix = trackPictureName("");
    if (image->sprite.rfind(prefix, 0) != 0) return;
    const std::string scene = image->sprite.substr(prefix.size());
    ensureTrackPicture(engine(), scene);
    const bool locked =
        greyWhenLocked && prefsOf(*this).getString(lockKey(scene), std::string(kLock_Default)) != kLock_Unlocked;
    image->tint = locked ? lockedTint : vexa::Color::white();
}

} // namespace vexa_game
