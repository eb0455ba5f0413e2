#pragma once
// Opening a race's pause menu, shared by the pause keys and the on-screen pause button: the pause
// page with "btn_Sound" selected for the pad, then the race-wide pause; online, the online page
// with "btn_ResumeOnline" selected and no pause.
#include "game_base.h"

namespace vexa {
class EventSystem;
}

namespace vexa_game {

class Menu_Manager;

void openPauseMenu(Engine& engine, Menu_Manager* pages, vexa::EventSystem* events);

// Makes the object the selection and has the input module press with "Submit". Nothing without
// the object or the event system.
void selectForPad(vexa::EventSystem* events, GameObject* object);

} // namespace vexa_game
