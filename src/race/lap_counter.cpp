// Lap counter: start, roster tracking, ranking, race clock and the finish line.
#include "race/lap_counter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "ai/car_ai.h"
#include "ai/car_tag.h"
#include "car/car_controller.h"
#include "career/database.h"
#include "car/car_path_follow.h"
#include "platform/assets/field_traits.h"
#include "platform/physics/collider.h"
#include "platform/route/waypoint_circuit.h"
#include "platform/ui/text.h"
#include "race/game_manager.h"
#include "race/inventory_car.h"
#include "state/pref_keys.h"
#include "state/scene_names.h"

namespace vexa_game {

// Follows every rostered car through the race: its lap, its place, its lap times and its finish.
// I_Init waits for the game manager's roster, sizes the per-slot lists and has InitCar fill them;
// until then update does no ranking. Each unpaused frame then copies lap and distance from the
// cars, ranks them, advances the clock and records lap times, in that order. Crossings arrive
// separately through onTriggerEnter, which fixes a car's time and tells the game manager when the
// humans are done. A slot is always the player number minus one.
int progressionCompare::CompareTo(const progressionCompare* other) const {
    if (!other) return 1;
    return total - other->total;
}

// The per-slot lists are left out because I_Init builds them anew for each race. A lap count below
// 1 does not pass the check on lapNumber.
void LapCounter::reflect(vexa::Fields<LapCounter>& f) {
    f("Btn_key", &LapCounter::Btn_key)("Btn_restart", &LapCounter::Btn_restart)(
        "gameManager", &LapCounter::gameManager)("b_Pause", &LapCounter::b_Pause)(
        "b_ActivateLapCounter", &LapCounter::b_ActivateLapCounter)(
        "lapNumber", &LapCounter::lapNumber, vexa::isPositive<int>, "a lap count of 1 or more")(
        "Timer", &LapCounter::Timer)("startTimer", &LapCounter::startTimer)("Track", &LapCounter::Track)(
        "trackLengthReference", &LapCounter::trackLengthReference)("Txt_P1", &LapCounter::Txt_P1)(
        "Txt_P2", &LapCounter::Txt_P2)("Txt_Timer", &LapCounter::Txt_Timer)("Txt_P1_Lap", &LapCounter::Txt_P1_Lap)(
        "Txt_P2_Lap", &LapCounter::Txt_P2_Lap)("RefreshPosTime_", &LapCounter::RefreshPosTime_)(
        "RefreshPositionTimer", &LapCounter::RefreshPositionTimer)(
        "player2IsManageByCPU", &LapCounter::player2IsManageByCPU)("initDone", &LapCounter::initDone)(
        "inventoryItemCar", &LapCounter::inventoryItemCar)("b_Multiplayer", &LapCounter::b_Multiplayer)(
        "Mod", &LapCounter::Mod)("Money", &LapCounter::Money)("Gold", &LapCounter::Gold)("lvl", &LapCounter::lvl)(
        "finish", &LapCounter::finish)("Canvas_Popup_Finish", &LapCounter::Canvas_Popup_Finish)(
        "Ui_Text_Timer", &LapCounter::Ui_Text_Timer)("Ui_Text_Gold", &LapCounter::Ui_Text_Gold)(
        "Ui_Text_Money", &LapCounter::Ui_Text_Money)("Ui_Text_Order", &LapCounter::Ui_Text_Order)(
        "Ui_Text_Finish", &LapCounter::Ui_Text_Finish)("Game_Timer", &LapCounter::Game_Timer)(
        "Game_Timer_Past", &LapCounter::Game_Timer_Past)("Nitro", &LapCounter::Nitro)(
        "Btn_Nitro1", &LapCounter::Btn_Nitro1)("Btn_Nitro2", &LapCounter::Btn_Nitro2)(
        "Btn_Nitro3", &LapCounter::Btn_Nitro3);
}

void LapCounter::start() {
    // A race can be reached without the career screens, so it reads the career values itself
    // before its rewards add to them.
    Database::LoadAll(prefsOf(*this));
    if (Btn_key) Btn_key->setActive(false);
    Nitro_Database();
    if (Canvas_Popup_Finish) Canvas_Popup_Finish->setActive(false);
    const std::string mode =
        prefsOf(*this).getString(std::string(kWhich_GameMode), std::string(kWhich_GameMode_Default));
    // In online mode the roster is not set up from here, so initDone and the lists stay as they
    // are until something else calls I_Init.
    if (mode != kGameMode_OnlineMultiPlayer) startRoutine("I_Init", I_Init());
}

vexa::Routine LapCounter::I_Init() {
    // The inventory's switch overrides the component's own b_ActivateLapCounter.
    if (inventoryItemCar) b_ActivateLapCounter = inventoryItemCar->b_LapCounter;
    if (GameObject* path = engine().find(kObject_Track_Path)) Track = path->getComponent<vexa::WaypointCircuit>();
    if (GameObject* gm = engine().find(kObject_Game_Manager)) gameManager = gm->getComponent<Game_Manager>();

    // If the lookup above finds no manager, the routine stays here until the field is set.
    co_await vexa::waitUntil([this] { return gameManager != nullptr; });
    // The car count and the cars' player numbers can be relied on only after the roster is built;
    // InitCar would otherwise miss cars.
    co_await vexa::waitUntil([this] { return gameManager->b_initDone; });

    const size_t slots = static_cast<size_t>(std::max(0, gameManager->howManyCarsInRace));
    car.assign(slots, nullptr);
    carController.assign(slots, nullptr);
    carProgressDistance.assign(slots, 0.f);
    carLap.assign(slots, 0);
    carTime.assign(slots, 0.f);
    raceFinished.assign(slots, false);
    carPosition.assign(slots, 0);
    lapTimes_.assign(slots, {});
    lapStart_.assign(slots, 0.f);
    // Starts at 1 because lap 1 is already being driven: the first time is taken when a car's
    // count reaches 2.
    lapTimed_.assign(slots, 1);

    co_await vexa::waitUntil([this, slots] { return carPosition.size() == slots; });
    InitCar();

    const std::string laps = "/" + std::to_string(lapNumber);
    if (slots > 0 && car[0] && Txt_P1_Lap) Txt_P1_Lap->text = "Lap " + std::to_string(car[0]->iLapCounter) + laps;
    if (slots > 1 && car[1] && Txt_P2_Lap) Txt_P2_Lap->text = "Lap " + std::to_string(car[1]->iLapCounter) + laps;
}

void LapCounter::InitCar() {
    for (GameObject* o : engine().findGameObjectsWithTag(kTag_Car)) {
        auto* controller = o->getComponent<CarController>();
        if (!controller) continue;
        const int slot = controller->playerNumber - 1;
        if (slot < 0 || slot >= static_cast<int>(carController.size())) continue;  // not on the roster
        auto* follower = o->getComponent<CarPathFollow>();
        // A follower on the car object itself is preferred; otherwise the one the controller
        // points to is used. The entry can still be null, which is why update checks it.
        car[static_cast<size_t>(slot)] = follower ? follower : controller->carPathFollow;
        carController[static_cast<size_t>(slot)] = controller;
        if (controller->playerNumber == 2) {
            auto* ai = o->getComponent<CarAI>();
            // The flag is only ever cleared here. Player 2 counts as human when the car has no
            // CarAI or a disabled one, and the race then ends only after both players finish.
            if (!ai || !ai->enabled()) player2IsManageByCPU = false;
        }
    }
    initDone = true;
}

void LapCounter::update() {
    Car_Last();
    if (!b_Pause && initDone) {
        for (size_t k = 0; k < car.size(); ++k) {
            if (!car[k]) continue;
            carLap[k] = car[k]->iLapCounter;
            carProgressDistance[k] = car[k]->progressDistance;
        }
        // The length is taken once, while the reference is still 0, so a value set beforehand is
        // kept.
        if (Track && trackLengthReference == 0) trackLengthReference = Track->length();
        positionOnRace();
        if (startTimer) F_Timer();
        // Runs after the clock has advanced and the lap counts were copied, so a lap that turned
        // over this frame is timed with this frame's Timer.
        recordLapTimes();
    }
    // An empty list means that no roster has been set up yet. This call lies outside the pause
    // test, so it goes on while b_Pause is set.
    if (!carPosition.empty()) FinishGame();
}

// Ranks all slots by distance driven and stores places only for cars still racing, so a finisher
// keeps its place. The texts change only when the refresh timer is full, which keeps the numbers
// from flickering.
void LapCounter::positionOnRace() {
    RefreshPositionTimer = vexa::mathf::moveTowards(RefreshPositionTimer, RefreshPosTime_, time().deltaTime);
    const bool refresh = RefreshPositionTimer == RefreshPosTime_;

    const int slots = static_cast<int>(carPosition.size());
    struct Ranked {
        progressionCompare record;
        int slot;
    };
    std::vector<Ranked> ranking;
    ranking.reserve(static_cast<size_t>(slots));
    for (int k = 0; k < slots; ++k) {
        const auto i = static_cast<size_t>(k);
        // Whole laps count as track lengths: with a length of 500, lap 2 and 120.5 units into it,
        // progress is 1120.5 and the total 1120500. An empty slot has lap 0 and distance 0, so its
        // total is 0.
        const float progress = trackLengthReference * static_cast<float>(carLap[i]) + carProgressDistance[i];
        ranking.push_back({{car[i], vexa::mathf::roundToInt(progress * 1000)}, k});
    }
    // Greatest progress first; equal totals keep roster order so a race replays the same.
    std::stable_sort(ranking.begin(), ranking.end(),
                     [](const Ranked& a, const Ranked& b) { return a.record.CompareTo(&b.record) > 0; });

    const std::string ofSlots = "/" + std::to_string(slots);
    for (int r = 1; r <= slots; ++r) {
        const int slot = ranking[static_cast<size_t>(r - 1)].slot;
        if (!b_Multiplayer) {
            if (slot == 0 && !raceFinished[0] && Txt_P1) {
                // Until the clock runs, the texts show the back of the grid instead of the
                // ranking: with 8 slots, player 1 reads 8/8 and player 2 reads 7/8.
                if (Timer == 0) {
                    Txt_P1->text = std::to_string(slots) + ofSlots;
                } else {
                    carPosition[0] = r;
                    if (refresh) Txt_P1->text = std::to_string(r) + ofSlots;
                }
            }
            if (slot == 1 && !raceFinished[1] && Txt_P2) {
                if (Timer == 0) {
                    Txt_P2->text = std::to_string(slots - 1) + ofSlots;
                } else {
                    carPosition[1] = r;
                    if (refresh) Txt_P2->text = std::to_string(r) + ofSlots;
                }
            }
        }
        if (slot >= 2 && !raceFinished[static_cast<size_t>(slot)]) carPosition[static_cast<size_t>(slot)] = r;
    }
    if (refresh) RefreshPositionTimer = 0;

    // Finished cars never move in the ranking above, so two of them can end on one place.
    for (int i = 0; i < slots; ++i) {
        for (int j = 0; j < slots; ++j) {
            const auto a = static_cast<size_t>(i);
            const auto b = static_cast<size_t>(j);
            if (i == j || !raceFinished[a] || !raceFinished[b] || carPosition[a] != carPosition[b]) continue;
            const int p = carPosition[a];
            // If the place above is taken, or there is none, the slower car drops one; otherwise
            // the faster car moves up. Say two finishers share place 2 with times 61.2 and 60.8:
            // with a car in place 1, the 61.2 car becomes 3, and without one the 60.8 car becomes
            // 1.
            const bool placeAbove = std::find(carPosition.begin(), carPosition.end(), p - 1) != carPosition.end();
            if (placeAbove || p == 1) {
                carPosition[carTime[a] >= carTime[b] ? a : b] = p + 1;
            } else {
                carPosition[carTime[a] < carTime[b] ? a : b] = p - 1;
            }
        }
    }
}

// Each part is cut off, not rounded, so the clock never shows a second that has not been reached.
// For 125.25 the parts are 2, 5 and 250, giving "2:05:250".
std::string LapCounter::formatRaceClock(float seconds) {
    const int m = static_cast<int>(std::floor(seconds / 60));
    const int s = static_cast<int>(std::floor(seconds)) % 60;
    const int f = static_cast<int>(std::floor(std::fmod(seconds * 1000, 1000.f)));
    char buf[32];
    if (m == 0)
        std::snprintf(buf, sizeof buf, "%02d:%03d", s, f);
    else
        std::snprintf(buf, sizeof buf, "%d:%02d:%03d", m, s, f);
    return buf;
}

void LapCounter::F_Timer() {
    Timer += time().deltaTime;
    if (Txt_Timer) Txt_Timer->text = formatRaceClock(Timer);
}

// Handles a car touching the finish line. A crossing with laps left only updates the lap text; a
// count above lapNumber is a finish, so in a 3-lap race the car must arrive with its count at 4.
void LapCounter::onTriggerEnter(vexa::Collider& other) {
    GameObject* o = carObjectOf(other);
    if (!o) return;
    auto* follower = o->getComponentInParent<CarPathFollow>();
    if (!follower) return;
    if (follower->iLapCounter <= lapNumber && b_ActivateLapCounter && !b_Multiplayer) {
        const std::string laps = "/" + std::to_string(lapNumber);
        if (!car.empty() && car[0] == follower && Txt_P1_Lap)
            Txt_P1_Lap->text = "Lap " + std::to_string(follower->iLapCounter) + laps;
        if (car.size() > 1 && car[1] == follower && Txt_P2_Lap)
            Txt_P2_Lap->text = "Lap " + std::to_string(follower->iLapCounter) + laps;
    }
    if (!b_ActivateLapCounter || follower->iLapCounter <= lapNumber) return;

    const auto it = std::find(car.begin(), car.end(), follower);
    if (it == car.end()) return;
    const auto slot = static_cast<size_t>(it - car.begin());
    CarController* controller = carController[slot];
    // Later crossings by a finisher must not overwrite its time or report the race's end again.
    if (raceFinished[slot]) {
        if (controller) controller->raceIsFinished = true;
        return;
    }
    raceFinished[slot] = true;
    carTime[slot] = Timer;
    // Needs raceFinished and carTime, both set just above.
    closeLastLapOnTheLine(slot);
    if (controller) controller->raceIsFinished = true;

    PrefStore& prefs = prefsOf(*this);
    if (prefs.getString(std::string(kWhich_GameMode), std::string(kWhich_GameMode_Default)) ==
        kGameMode_OnlineMultiPlayer)
        return;
    // Against a CPU rival, player 1's finish alone ends the race. The score is stored in whole
    // milliseconds, so 83.456 s becomes 83456.
    if (slot == 0 && player2IsManageByCPU) {
        prefs.setInt(std::string(kCurrentScore), vexa::mathf::roundToInt(carTime[0] * 1000));
        if (gameManager) gameManager->RaceIsFinished();
    } else if (slot <= 1 && !player2IsManageByCPU) {
        // With two humans, the first to finish fails this test and the second passes it. This
        // car's raceIsFinished was set above, so it counts here.
        const bool bothThrough = carController.size() > 1 && carController[0] && carController[1] &&
                                 carController[0]->raceIsFinished && carController[1]->raceIsFinished;
        if (bothThrough && gameManager) gameManager->RaceIsFinished();
    }
}

// A slot off the roster gets a shared empty list. The reference points into lapTimes_, so it
// should not be kept across a new I_Init.
const std::vector<float>& LapCounter::lapTimes(size_t slot) const {
    static const std::vector<float> none;
    return slot < lapTimes_.size() ? lapTimes_[slot] : none;
}

void LapCounter::recordLapTimes() {
    for (size_t k = 0; k < lapTimes_.size() && k < carLap.size(); ++k) {
        std::vector<float>& laps = lapTimes_[k];
        // A time is taken only when the count has risen, and no more than lapNumber are kept.
        // Turnovers at 40.2 and 79.7 s give laps of 40.2 and 39.5.
        if (carLap[k] <= lapTimed_[k] || static_cast<int>(laps.size()) >= lapNumber) continue;
        laps.push_back(Timer - lapStart_[k]);
        lapStart_[k] = Timer;
        lapTimed_[k] = carLap[k];
        // The car may have crossed the line before this last lap was recorded; the call from the
        // trigger then found too few laps, and this one completes the job.
        closeLastLapOnTheLine(k);
    }
}

void LapCounter::closeLastLapOnTheLine(size_t slot) {
    // The count turns over on the route a moment before the line; the last lap ends on the line.
    if (slot >= lapTimes_.size() || !raceFinished[slot]) return;
    std::vector<float>& laps = lapTimes_[slot];
    if (laps.empty() || static_cast<int>(laps.size()) != lapNumber) return;
    float before = 0;
    for (size_t l = 0; l + 1 < laps.size(); ++l) before += laps[l];
    // The last lap is whatever the race time leaves over. With laps of 40 and 39 and a finish at
    // 120.5, it becomes 41.5, even if the turnover had measured 41.2.
    laps.back() = carTime[slot] - before;
}

void LapCounter::displayLap(CarPathFollow*) {}

// Stops ranking, clock and lap timing in update, but onTriggerEnter does not look at the flag, so
// a crossing still counts.
void LapCounter::Pause() { b_Pause = !b_Pause; }

} // namespace vexa_game
