#pragma once
// The main menu's opening: picks the first page from where the player comes from ("WeAreOnTrack"
// and the stored mode), restarts the championship in progress and shows the best-times display or
// the difficulty widgets.
#include "game_base.h"

namespace vexa {
class EventSystem;
}

namespace vexa_game {

class Menu_Manager;

class MainMenuInit : public Component {
public:
    static void reflect(vexa::Fields<MainMenuInit>& f);

    Menu_Manager* menuManager = nullptr;
    vexa::Ref<vexa::EventSystem> eventSystem;
    GameObject* Case01_FirstSelectedGameObject = nullptr;  // selected first on page 2
    GameObject* Case02_FirstSelectedGameObject = nullptr;  // selected first on page 0
    GameObject* leaderboard = nullptr;
    GameObject* leaderboardShadow = nullptr;
    GameObject* difficulty_01 = nullptr;
    GameObject* difficulty_02 = nullptr;
    GameObject* difficulty_03 = nullptr;
    GameObject* difficulty_04 = nullptr;

    void awake() override;
    vexa::Routine Vexa_Init();

private:
    void showPage(int page, GameObject* select);
};

} // namespace vexa_game
