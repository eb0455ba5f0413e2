#pragma once
// Lap counting, race clock, standings and player 1's purchased nitro.
#include <memory>
#include <string>
#include <vector>

#include "game_base.h"

namespace vexa {
class Text;
class WaypointCircuit;
} // namespace vexa

namespace vexa_game {

class CarController;
class CarPathFollow;
class Game_Manager;
class InventoryCar;

// One car's progress, ranked by positionOnRace.
struct progressionCompare {
    CarPathFollow* car = nullptr;
    int total = 0;  // progress in thousandths of a route unit

    // 1 when compared with nothing, else this total minus the other's.
    int CompareTo(const progressionCompare* other) const;
};

class LapCounter : public Component {
public:
    static void reflect(vexa::Fields<LapCounter>& f);

    // Per-slot lists, entry k for player number k + 1; rebuilt by I_Init.
    std::vector<CarPathFollow*> car;
    std::vector<CarController*> carController;
    std::vector<float> carProgressDistance;  // route units within the lap
    std::vector<int> carLap;                 // lap being driven, from 1
    std::vector<float> carTime;              // s, race time at the finish
    std::vector<bool> raceFinished;
    std::vector<int> carPosition;            // 1 = leading

    GameObject* Btn_key = nullptr;
    GameObject* Btn_restart = nullptr;
    Game_Manager* gameManager = nullptr;
    bool b_Pause = false;
    bool b_ActivateLapCounter = true;
    int lapNumber = 3;
    float Timer = 0;  // s, race clock
    bool startTimer = false;
    vexa::WaypointCircuit* Track = nullptr;
    float trackLengthReference = 0;  // route units
    vexa::Text* Txt_P1 = nullptr;
    vexa::Text* Txt_P2 = nullptr;
    vexa::Text* Txt_Timer = nullptr;
    vexa::Text* Txt_P1_Lap = nullptr;
    vexa::Text* Txt_P2_Lap = nullptr;
    float RefreshPosTime_ = 0.2f;  // s between refreshes of the position texts
    float RefreshPositionTimer = 0;  // s
    bool player2IsManageByCPU = true;
    bool initDone = false;
    std::shared_ptr<InventoryCar> inventoryItemCar;
    bool b_Multiplayer = false;

    // Career rewards and finish pop-up (race end).
    int Mod = 1;
    int Money = 0;
    int Gold = 1;
    int lvl = 0;
    bool finish = false;
    GameObject* Canvas_Popup_Finish = nullptr;
    vexa::Text* Ui_Text_Timer = nullptr;
    vexa::Text* Ui_Text_Gold = nullptr;
    vexa::Text* Ui_Text_Money = nullptr;
    vexa::Text* Ui_Text_Order = nullptr;
    vexa::Text* Ui_Text_Finish = nullptr;

    int Game_Timer = 0;       // whole seconds of Timer
    int Game_Timer_Past = 0;  // whole second at which the running nitro ends
    bool Nitro = false;
    GameObject* Btn_Nitro1 = nullptr;
    GameObject* Btn_Nitro2 = nullptr;
    GameObject* Btn_Nitro3 = nullptr;

    void start() override;
    void update() override;
    void onTriggerEnter(vexa::Collider& other) override;

    vexa::Routine I_Init();
    void InitCar();
    void positionOnRace();
    void F_Timer();
    void Nitro_Database();
    void Nitro_Click(int x);
    void Car_Last();
    void displayLap(CarPathFollow* carAddLap);
    void Pause();
    void FinishGame();
    void Key();

    // The clock text: "07:250" under a minute, "1:01:500" from one minute.
    static std::string formatRaceClock(float seconds);

    // Lap times so far of roster slot k, s. A lap ends on the clock when the car's
    // lap count turns over; the last one ends on the finish line, so a finisher's
    // laps add up to its race time. Laps driven after the race's are not kept.
    const std::vector<float>& lapTimes(size_t slot) const;

private:
    CarController* player1Car() const;
    void recordLapTimes();
    void closeLastLapOnTheLine(size_t slot);
    std::vector<std::vector<float>> lapTimes_;
    std::vector<float> lapStart_;  // s on the clock when the lap being driven began
    std::vector<int> lapTimed_;    // the last lap count a time was taken for
    float nitroSpeedBefore_ = 0;  // units/s, player 1's MaxSpeed before the running nitro
    float nitroSpeedAfter_ = 0;   // units/s, and with it
};

} // namespace vexa_game
