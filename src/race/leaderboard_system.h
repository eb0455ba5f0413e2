#pragma once
// Best times per track ("LeaderboardSystem"): after a time trial the player composes a name on a
// character wheel and validates it into the track's table; in the main menu the selected track's
// table is listed fastest first.
#include <string>
#include <vector>

#include "game_base.h"

namespace vexa {
class EventSystem;
class StandaloneInputModule;
class Text;
} // namespace vexa

namespace vexa_game {

class LeaderboardSystem : public Component {
public:
    static void reflect(vexa::Fields<LeaderboardSystem>& f);

    vexa::Ref<vexa::EventSystem> eventSystem;
    vexa::StandaloneInputModule* standaloneInputModule = nullptr;
    int MaxLetter = 5;
    std::vector<std::string> arrChara;  // the wheel's characters; "" stands for a space
    std::vector<vexa::Text*> txt_Center;  // the wheel's visible window, left to right
    vexa::Text* txt_PlayerName = nullptr;
    int OffsetLetter = 4;  // the window slot of the selected character
    int cmpt = 0;          // arrChara index shown in window slot 0
    int StartChara = 0;    // below 0: the last character
    vexa::Text* txt_Leaderboard_Score = nullptr;
    vexa::Text* txt_OnLeaderboard_LCD_Name = nullptr;
    vexa::Text* txt_OnLeaderboard_Position = nullptr;
    vexa::Text* txt_OnLeaderboard_Name = nullptr;
    vexa::Text* txt_OnLeaderboard_Score = nullptr;
    vexa::Text* txt_OnLeaderboard_Loop = nullptr;
    int MaxScoreDisplay = 50;

    void start() override;
    // The menu's table is refreshed whenever its page opens.
    void onEnable() override;

    void InitPlayerScore();
    void Display_Next_Letter();
    void Display_Last_Letter();
    void AddLetter();
    void SupprLetter();
    void Validate();
    // The table of the track selected in the main menu.
    void UpdateLeaderboard();
    // The same for a named track: its scene name and display name.
    void UpdateLeaderboardOf(const std::string& sceneName, const std::string& displayName);

    // Seconds as "mm:ss:fff" (83.5 gives 01:23:500).
    static std::string F_Timer(float value);
    std::string PlayerName() const;
    int PlayerScore() const;

private:
    void fillWheel();
    std::string shownName() const;
};

} // namespace vexa_game
