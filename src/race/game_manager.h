#pragma once
// The race scene's entry ("Game_Manager"): builds the roster from the stored race settings,
// sets up the cameras, arms the countdown, releases the cars and carries the race-wide pause.
#include <memory>
#include <string>
#include <vector>

#include "game_base.h"

namespace vexa {
class ScriptedInputDevice;
class Text;
} // namespace vexa

namespace vexa_game {

class Cam_Follow;
class CarController;
class Countdown;
class DefaultInputsValues;
class InventoryCar;
class InventoryGlobalPrefs;
class LapCounter;
class LeaderboardSystem;
class Menu_Manager;

class Game_Manager : public Component {
public:
    static void reflect(vexa::Fields<Game_Manager>& f);

    static Game_Manager* instance;  // the first manager created
    bool b_Pause = false;           // race-wide pause flag
    bool b_UseCountdown = true;     // from the inventory's b_Countdown, before any car is made
    Countdown* countdown = nullptr;
    LapCounter* lapcounter = nullptr;
    std::vector<CarController*> list_Cars;  // entry k: player number k + 1
    Cam_Follow* cam_P1 = nullptr;
    Cam_Follow* cam_P2 = nullptr;
    GameObject* obj_LineSplitScreen_Part_01 = nullptr;
    GameObject* obj_LineSplitScreen_Part_02 = nullptr;
    bool splitScreenVertical = true;  // false: one view above the other
    std::shared_ptr<InventoryGlobalPrefs> inventoryItemList;
    std::shared_ptr<InventoryCar> inventoryItemCar;
    Menu_Manager* canvas_MainMenu = nullptr;
    vexa::Ref<GameObject> eventSystem;  // the UI event system's object
    vexa::Ref<GameObject> inputModule;  // its standalone input module's object
    GameObject* buttonRestartGame_FirstSelectedGameObject = nullptr;
    GameObject* buttonNextPage_FirstSelectedGameObjectChampionship = nullptr;
    GameObject* buttonValidateLetter_FirstSelectedGameObject = nullptr;
    GameObject* Player1Position = nullptr;
    GameObject* Player1PositionPart2 = nullptr;
    GameObject* Player2Position = nullptr;
    GameObject* Player2PositionPart2 = nullptr;
    vexa::Text* Player1LapCounter = nullptr;
    vexa::Text* Player2LapCounter = nullptr;
    float TimeBetweenCongratulationAndResultBoard = 2;  // s
    LeaderboardSystem* leaderboard = nullptr;  // the best-times board
    GameObject* canvasMobileInputs = nullptr;
    std::shared_ptr<DefaultInputsValues> defaultInputsValues;
    bool b_TuningZone = false;
    bool b_initDone = false;
    int howManyCarsInRace = 4;

    // Who drives the human slots: the players by default (keys, pads, touch, an input script).
    // A headless race hands them to the AI driver when it has no players, or to the autopilot.
    struct HumanSlotDrivers {
        bool ai = false;
        vexa::ScriptedInputDevice* autopilotKeys = nullptr;  // the autopilot presses the players' keys here
    };
    HumanSlotDrivers humanSlotDrivers;

    void awake() override;
    void start() override;
    void onDestroy() override;

    void InitGame();
    vexa::Routine I_InitGame();
    void CreateCarList();
    void InitSplitScreenPart1();
    void InitSplitScreenPart2();
    void RaceStart();
    void Pause();
    void RaceIsFinished();
    vexa::Routine WinProcessARcade();
    vexa::Routine WinProcessTimeTrial();

    void DefaultInputsParameters();
    void InputsData();
    void InputsNoData();

    bool testMode() const;  // entry 0 of the global settings asks for the placed cars

private:
    void setUpCameras();
    vexa::Routine showFinishPage();
    void selectOnResults(GameObject* button);  // on the event system, when it is set
    void removeLeftoverCars();
    const vexa::Prefab* carTemplate(int slot);  // the inventory's car for a roster slot
    CarController* createCar(const vexa::Prefab& prefab);
    void placeOn(CarController& car, const GameObject& startPosition);
    void setActiveIfSet(GameObject* o, bool active);
    void driveHumanSlot(CarController& car);  // the one place a human slot gets its driver
};

} // namespace vexa_game
