#pragma once
// The master volume of everything the player hears, stored under "GlobalVolume" and tied to a
// slider and an on/off toggle. Setting the slider or the toggle from here does not notify their
// listeners (the toolkit's rule for changes made from code), so the two never call back into
// this component.
#include "game_base.h"

namespace vexa {
class Slider;
class Toggle;
}

namespace vexa_game {

class AudioManager : public Component {
public:
    static void reflect(vexa::Fields<AudioManager>& f);

    float volume = 1;                             // 0..1
    vexa::Slider* tmpSliderVolume = nullptr;      // optional
    vexa::Toggle* tmpToggleEnebleAudio = nullptr; // optional

    void awake() override;
    void ChangeGlobalVolume(float newVolume);
    // On: half volume, whatever it was before muting; off: silence.
    void MuteUnmuteAudio(bool newAudioState);

private:
    void apply();  // stores the volume and makes it the listener's
};

} // namespace vexa_game
