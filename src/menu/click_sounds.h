#pragma once
// The menu's click: every button and toggle under this object clicks through one sound player
// (a ManageAudio whose source follows "Clik_volume"), so each press is heard at the stored click
// volume under the listener's "GlobalVolume".
#include "game_base.h"

namespace vexa_game {

class ManageAudio;

class ClickSounds : public Component {
public:
    static void reflect(vexa::Fields<ClickSounds>& f);

    ManageAudio* sounds = nullptr;  // plays the click
    int soundNumber = 0;            // its entry in the player's list

    void start() override;
    void Click();
};

} // namespace vexa_game
