// The start countdown, one text per second of unpaused play.
#include "race/countdown.h"

#include <cmath>
#include <exception>

#include "platform/assets/field_traits.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/text.h"
#include "race/game_manager.h"
#include "state/pref_keys.h"
#include "state/scene_names.h"

namespace vexa_game {

void Countdown::reflect(vexa::Fields<Countdown>& f) {
    f("b_Pause", &Countdown::b_Pause)("b_ActivateCountdown", &Countdown::b_ActivateCountdown)(
        "Timer", &Countdown::Timer)("LastTimer", &Countdown::LastTimer)("txt_Countdown", &Countdown::txt_Countdown)(
        "list_Txt", &Countdown::list_Txt)("list_Audio", &Countdown::list_Audio)("_audio", &Countdown::_audio)(
        "gameManager", &Countdown::gameManager);
}

void Countdown::start() {
    // With three texts Timer starts at 3, and the first step takes it just below, so whole second
    // 2 selects text 0.
    Timer = static_cast<float>(list_Txt.size());
    _audio = getComponent<vexa::AudioSource>();
    if (!gameManager)
        if (GameObject* o = engine().find(kObject_Game_Manager)) gameManager = o->getComponent<Game_Manager>();
}

void Countdown::update() {
    // The cheap test first: after the countdown this runs every frame of the race.
    if (b_Pause || !b_ActivateCountdown || Timer <= 0) return;
    // An online race does not count down here; a missing setting reads as the default mode.
    if (prefsOf(*this).getString(std::string(kWhich_GameMode), std::string(kWhich_GameMode_Default)) ==
        kGameMode_OnlineMultiPlayer)
        return;
    try {
        F_Countdown();
    } catch (const std::exception& e) {
        // A broken step (a sound list shorter than the texts) must not leave the game frozen.
        warn(std::string("Countdown: ") + e.what());
        engine().time().timeScale = 1;
    }
}

// Acts only when the whole second differs from LastTimer, so a text is set and its sound started
// once rather than every frame. Below 0 the floor gives -1, which clears the text, and update()
// then stops calling.
void Countdown::F_Countdown() {
    Timer -= time().deltaTime;
    const int whole = static_cast<int>(std::floor(std::fmod(Timer, 60.f)));
    const std::string s = std::to_string(whole);
    if (txt_Countdown && s != LastTimer && Timer >= 0) {
        // Whole seconds run down while the list runs up: with three texts, 1.4 s left gives whole
        // 1 and k = 3 - 1 - 1 = 1.
        const size_t k = list_Txt.size() - 1 - static_cast<size_t>(whole);
        txt_Countdown->text = list_Txt.at(k);
        if (_audio && !list_Audio.at(k).empty())
            if (auto* audio = engine().findModule<vexa::AudioService>())
                if (const vexa::AudioClip* clip = audio->clip(list_Audio[k])) {
                    _audio->clip = clip;
                    _audio->play();
                }
        // The cars go when the last text appears, with up to a second still left on Timer.
        if (whole == 0 && gameManager) gameManager->RaceStart();
    } else if (txt_Countdown && s != LastTimer) txt_Countdown->text = "";
    LastTimer = s;
}

// Only the flag and the sound change; Timer holds because update() returns early while b_Pause is
// set.
void Countdown::Pause() {
    if (b_Pause) {
        b_Pause = false;
        if (_audio) _audio->unPause();
    } else {
        if (_audio) _audio->pause();
        b_Pause = true;
    }
}

} // namespace vexa_game
