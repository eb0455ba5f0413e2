#pragma once
// The results board: one row per car in finishing order, added as the cars cross the line, the
// points column in championships, the engine sounds faded down, and on the championship page the
// turn into the standings ("Global Result" between tracks, "Final Result" after the last).
#include <memory>
#include <string>
#include <vector>

#include "game_base.h"
#include "input/vexa_change_button_navigation.h"

namespace vexa {
class Button;
class RectTransform;
class Text;
} // namespace vexa

namespace vexa_game {

class LapCounter;
class objStamp;
class UpdateSpriteScale;

class TimeResult : public Component {
public:
    static void reflect(vexa::Fields<TimeResult>& f);

    LapCounter* lapCounter = nullptr;
    bool useCarName = false;
    std::string stringForPlayerText = "P";
    std::string stringForCPUText = "CPU ";
    vexa::RectTransform* objScoreContent = nullptr;  // the rows' parent
    GameObject* objScore = nullptr;  // the row template: texts position, label, time, points
    int PositionCounter = 1;
    bool b_btn_NextTrack = false;
    std::vector<bool> TimeIsCalulated;
    GameObject* objNextPage = nullptr;
    GameObject* objNextTrack = nullptr;
    GameObject* objRestartChampionship = nullptr;
    vexa::Text* txt_ScreenTitle = nullptr;
    std::string s_NewTitleGlobalresult = "Global Result";
    std::string s_NewTitleFinalResult = "Final Result";
    GameObject* objTxt_Time = nullptr;
    std::vector<GameObject*> listScore;  // the rows, in the order they were added
    std::vector<int> listPoints;
    std::vector<int> listCarPosition;  // roster slot of each row
    GameObject* grp_Medal = nullptr;
    objStamp* objStamp_01 = nullptr;
    objStamp* objStamp_02 = nullptr;
    objStamp* objStamp_03 = nullptr;
    UpdateSpriteScale* updateSpriteScale = nullptr;
    float fadeSpeed = 0.1f;  // engine volume per second
    std::unique_ptr<Vexa_ChangeButtonNavigation> changeBtnNavigation;
    vexa::Button* btn_MainMenu = nullptr;
    vexa::Button* btn_NextPage = nullptr;
    vexa::Button* btn_NextTrack = nullptr;
    vexa::Button* btn_RestartChampionship = nullptr;

    void start() override;
    void update() override;

    static std::string F_Timer(float value);
    void PlayerName(int value, vexa::Text* objNameTxt) const;
    void Vexa_InstantiateScorePrefab(int value);
    void Vexa_NextTrackOrRestartChampionship();
    void Vexa_NextTrackOrRestartChampionship_Part2(std::vector<int> carName, std::vector<int> carPoints);
    void Vexa_checkIfNewChampionshipNeedToBeUnlocked(const std::vector<int>& carName, const std::vector<int>& carPoints);
    void Vexa_RestartChampionship();
    void Vexa_LoadNextChampionshipTrack();

private:
    void addFinishedRows();
    void fadeSounds();
    void launch(objStamp* stamp);
    void select(vexa::Button* button);
    vexa::Text* rowText(const GameObject& row, size_t child) const;
    bool isHuman(int slot) const;  // a player's car, not the AI's
    void markRow(const GameObject& row, int place, int slot) const;
    int carCount() const;
};

} // namespace vexa_game
