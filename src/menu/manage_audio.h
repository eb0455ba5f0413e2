#pragma once
// A sound player on an object with a sound source: music fades in and out, numbered effects play.
#include <string>
#include <vector>

#include "game_base.h"

namespace vexa {
class AudioSource;
}

namespace vexa_game {

class ManageAudio : public Component {
public:
    static void reflect(vexa::Fields<ManageAudio>& f);

    vexa::AudioSource* _audio = nullptr;  // the source on this object
    float AudioRefVolume = 0;             // its volume as designed
    std::vector<std::string> list_Sounds;  // clip names; "" for none
    std::vector<vexa::AudioSource*> list_AudioSource;

    void start() override;

    void audioFadeIn();
    void audioFadeOut();
    void PlayASound(int value);
    void PlayASoundFromAudioSource(int value);
    vexa::Routine I_audioFadeIn();
    vexa::Routine I_audioFadeOut();
};

} // namespace vexa_game
