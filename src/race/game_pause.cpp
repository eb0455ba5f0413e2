// The pause panel stops the whole game clock, unlike the race-wide pause.
#include "race/game_pause.h"

#include "platform/assets/field_traits.h"
#include "platform/audio/audio_source.h"

namespace vexa_game {

void Game_Pause::reflect(vexa::Fields<Game_Pause>& f) {
    f("Sound_Click", &Game_Pause::Sound_Click)("Canvar_Pause", &Game_Pause::Canvar_Pause);
}

void Game_Pause::PauseGame() {
    if (Sound_Click) Sound_Click->play();
    engine().time().timeScale = 0;
    if (Canvar_Pause) Canvar_Pause->setActive(true);
}

void Game_Pause::ResumeGame() {
    if (Sound_Click) Sound_Click->play();
    if (Canvar_Pause) Canvar_Pause->setActive(false);
    engine().time().timeScale = 1;
}

} // namespace vexa_game
