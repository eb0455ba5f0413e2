#pragma once
// Lets a gamepad button flip the sound on/off toggle.
#include "game_base.h"

namespace vexa {
class AudioSource;
class Toggle;
}

namespace vexa_game {

class AudioManager;

class ToggleSoundManager : public Component {
public:
    static void reflect(vexa::Fields<ToggleSoundManager>& f);

    vexa::AudioSource* clic = nullptr;  // optional
    AudioManager* audioListener = nullptr;
    vexa::Toggle* toggle = nullptr;

    void GamePadMuteUnMuteSound();
};

} // namespace vexa_game
