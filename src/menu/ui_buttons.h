#pragma once
// The track page's buttons: previous and next track, difficulty, Play with its lock check and
// the background load behind the loading page, the reward hooks and quitting. The instance on
// "TrackSelection" keeps the lock state of the track shown.
#include "game_base.h"

namespace vexa {
class Text;
}

namespace vexa_game {

class MainMenu;
class Menu_Manager;

class UIButtons : public Component {
public:
    static void reflect(vexa::Fields<UIButtons>& f);

    vexa::Ref<MainMenu> obj_MainMenu;  // found when created
    vexa::Ref<vexa::Text> LoadingText;
    GameObject* S_CurrentBackground = nullptr;
    vexa::Text* TextTableName = nullptr;
    bool b_lock = true;
    vexa::Text* TextDifficulty = nullptr;
    Menu_Manager* menuManager = nullptr;

    void awake() override;
    void start() override;

    void LastScene();
    void NextScene();
    void LoadASceneWhenPlayIsPressed_MainMenu();
    void Unlock_A_Lock();
    void chooseDifficulty();
    void F_QuitGame();
    void UIButtonUpdateLeaderboardSystem();
    void ShowRewardedAd();
    void F_Reward();
    vexa::Routine AsynchronousLoad();

    // "Easy", "Medium" or "Expert" for 0, 1 or 2; empty for anything else.
    static std::string difficultyName(int d);

private:
    void applyLockState() const;  // the padlock, and b_lock of the "TrackSelection" instance
    void afterTrackChange(int previous, int next);
};

} // namespace vexa_game
