#pragma once
// The pause panel: stops the engine's time scale behind a pause canvas.
#include "game_base.h"

namespace vexa {
class AudioSource;
}

namespace vexa_game {

class Game_Pause : public Component {
public:
    static void reflect(vexa::Fields<Game_Pause>& f);

    vexa::AudioSource* Sound_Click = nullptr;
    GameObject* Canvar_Pause = nullptr;

    void PauseGame();
    void ResumeGame();
};

} // namespace vexa_game
