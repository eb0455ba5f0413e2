#pragma once
// The championship page: the inventory's championships three at a time, each slot with its icon,
// name, track count and a padlock when locked; two arrows scroll by one championship; choosing an
// unlocked slot selects it in the championship manager and opens the start confirmation, a locked
// one plays the error sound.
#include <memory>
#include <string>
#include <vector>

#include "game_base.h"

namespace vexa {
class AudioSource;
class EventSystem;
class Text;
}

namespace vexa_game {

class championshipInventory;
class championshipM;

class v2_Championship : public Component {
public:
    static void reflect(vexa::Fields<v2_Championship>& f);

    championshipM* champManager = nullptr;
    std::shared_ptr<championshipInventory> _championshipInventory;
    std::vector<GameObject*> slot_01 = std::vector<GameObject*>(3, nullptr);  // left to right
    std::vector<vexa::Text*> _Text = std::vector<vexa::Text*>(3, nullptr);    // name labels
    std::vector<GameObject*> objSelector = std::vector<GameObject*>(3, nullptr);
    std::vector<vexa::Text*> listTextTrackNumberInTheChamp;
    std::vector<GameObject*> listPadlock;
    int currentstartValue = 0;  // championship shown in slot 0
    GameObject* lastChampionship = nullptr;
    GameObject* nextChampionship = nullptr;
    vexa::Ref<vexa::EventSystem> eventSystem;
    GameObject* newSelectedGameObject_01 = nullptr;  // selected when the left arrow goes
    GameObject* newSelectedGameObject_02 = nullptr;  // selected when the right arrow goes
    int currentSelectedChampionship = 0;
    int lastSelectedChampionship = 0;  // slot 0 to 2
    std::string onlyOneTrack = "Track";
    std::string moreThanOneTrack = "Tracks";
    GameObject* btn_Validate = nullptr;
    GameObject* Grp_YesNo_Start = nullptr;
    vexa::AudioSource* audioClick = nullptr;
    vexa::AudioSource* audioWrong = nullptr;

    void start() override;

    void InitChampionshipWhenScenStart(int startValue);
    void InitChampionship(int startValue);
    void NextChamp();
    void LastChamp();
    void SelectANewChampionship(int slotValue);
    void Vexa_LoadFirstChampionshipTrack();
    void Vexa_RememberChampionship(int value) { lastSelectedChampionship = value; }
    void Vexa_SelectLastChampionship();

private:
    int championshipCount() const;
    // Slot k shows championship i, or is emptied and hidden when there is no such championship.
    void fillSlot(int k, int i);
    void select(GameObject* widget);
    championshipM* manager();
};

} // namespace vexa_game
