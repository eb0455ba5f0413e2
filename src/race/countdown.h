#pragma once
// The start countdown: one text (and sound) per second; the last releases the cars.
#include <string>
#include <vector>

#include "game_base.h"

namespace vexa {
class AudioSource;
class Text;
} // namespace vexa

namespace vexa_game {

class Game_Manager;

class Countdown : public Component {
public:
    static void reflect(vexa::Fields<Countdown>& f);

    bool b_Pause = false;
    bool b_ActivateCountdown = false;  // armed by the race manager once the roster exists
    float Timer = 0;                   // s left; the number of texts at start
    std::string LastTimer;             // whole-second text of the last step
    vexa::Text* txt_Countdown = nullptr;
    std::vector<std::string> list_Txt;    // first to last; the last shows when the cars go
    std::vector<std::string> list_Audio;  // clip name per text ("" for none)
    vexa::AudioSource* _audio = nullptr;
    Game_Manager* gameManager = nullptr;

    void start() override;
    void update() override;

    void F_Countdown();
    void Pause();
};

} // namespace vexa_game
