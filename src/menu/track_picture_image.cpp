/*
 * On each update, works out which track the image stands for, has its picture made if needed, and
 * sets tint, padlock and setting label to match. The track comes from a carousel offset, a fixed
 * scene name or the sprite already on the image, in that order of precedence. The sprite name
 * carries the choice from the first half of update to the second.
 */
#include "menu/track_picture_image.h"

#include <array>

#include "menu/main_menu.h"
#include "menu/track_picture_maker.h"
#include "platform/assets/field_traits.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "settings/langues_system.h"
#include "state/pref_keys.h"
#include "state/scene_names.h"

namespace vexa_game {

namespace {
constexpr int kSettingTextId = 306;  // "Meadow", then "Desert", "Snow", "Coast"
}

void TrackPictureImage::reflect(vexa::Fields<TrackPictureImage>& f) {
    f("sceneName", &TrackPictureImage::sceneName)("greyWhenLocked", &TrackPictureImage::greyWhenLocked)(
        "lockedTint", &TrackPictureImage::lockedTint)("padlock", &TrackPictureImage::padlock)(
        "txt_Setting", &TrackPictureImage::txt_Setting)("carouselOffset", &TrackPictureImage::carouselOffset);
}

void TrackPictureImage::update() {
    auto* image = getComponent<vexa::Image>();
    if (!image) return;
    if (!sceneName.empty()) image->sprite = trackPictureName(sceneName);
    if (carouselOffset != 0)
        if (GameObject* o = engine().find(kObject_ScrollMenu_Manager))
            if (auto* list = o->getComponent<MainMenu>(); list && list->trackCount() > 0) {
                const int n = list->trackCount();
                // Wraps both ways round the carousel: with 4 tracks, current 0 and offset -1, the
                // index is 3.
                const int i = ((list->CurrentScene + carouselOffset) % n + n) % n;
                image->sprite = trackPictureName(list->SceneName[static_cast<size_t>(i)]);
            }
    const std::string prefix = trackPictureName("");
    // A sprite without the track prefix is not a track picture, so its tint, padlock and label are
    // left alone.
    if (image->sprite.rfind(prefix, 0) != 0) return;
    const std::string scene = image->sprite.substr(prefix.size());
    // Must come before the label is set, because making the picture is what records the scene's
    // setting.
    ensureTrackPicture(engine(), scene);
    const bool locked =
        greyWhenLocked && prefsOf(*this).getString(lockKey(scene), std::string(kLock_Default)) != kLock_Unlocked;
    image->tint = locked ? lockedTint : vexa::Color::white();
    if (padlock && padlock->activeSelf() != locked) padlock->setActive(locked);
    if (txt_Setting) txt_Setting->text = settingLabel(trackSettingOf(scene));
}

std::string TrackPictureImage::settingLabel(const std::string& setting) {
    // The settings' names in the language tables, in this order from 306 on.
    static const std::array<const char*, 4> settings = {"meadow", "desert", "snow", "coast"};
    // The position in the array is the offset from the first text id: "snow" at index 2 reads text
    // 308. Without a language system the first letter is raised instead, and an unlisted setting
    // is returned as it is.
    for (size_t i = 0; i < settings.size(); ++i)
        if (setting == settings[i])
            return LanguesSystem::instance ? LanguesSystem::instance->getText(kSettingTextId + static_cast<int>(i))
                                           : std::string(1, static_cast<char>(setting[0] - 'a' + 'A')) + setting.substr(1);
    return setting;
}

} // namespace vexa_game
