#pragma once
// Shows a track's picture on the Image of its object. The Image names the picture as a sprite,
// "track_" + scene name (set by the carousel, or from sceneName here); the picture is made the
// first time it is shown. A locked track's picture is greyed, as the padlock says.
#include <string>

#include "game_base.h"
#include "platform/core/color.h"

namespace vexa {
class Text;
}

namespace vexa_game {

class TrackPictureImage : public Component {
public:
    static void reflect(vexa::Fields<TrackPictureImage>& f);

    std::string sceneName;     // when set, the Image shows this track; otherwise its own sprite says
    int carouselOffset = 0;    // not 0: the carousel's track this many places from the current one
    bool greyWhenLocked = true;
    vexa::Color lockedTint{0.42f, 0.46f, 0.53f, 1};
    GameObject* padlock = nullptr;      // shown over a locked track; optional
    vexa::Text* txt_Setting = nullptr;  // the track's setting in the player's language; optional

    void onEnable() override { update(); }
    void update() override;

    // A setting's name for the player: "coast" shows as "Coast", "Küste", ...
    static std::string settingLabel(const std::string& setting);
};

} // namespace vexa_game
