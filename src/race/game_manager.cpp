// Creation and start of the race scene, the roster and the race-wide switches.
#include "race/game_manager.h"

#include <string>

#include "car/cam_follow.h"
#include "car/car_controller.h"
#include "input/default_bindings.h"
#include "menu/menu_manager.h"
#include "platform/assets/field_traits.h"
#include "platform/ui/text.h"
#include "race/countdown.h"
#include "race/human_slot_autopilot.h"
#include "race/inventory_car.h"
#include "race/inventory_global_prefs.h"
#include "race/lap_counter.h"
#include "race/leaderboard_system.h"
#include "state/pref_keys.h"
#include "state/scene_names.h"

namespace vexa_game {

// Claimed in awake() by the first manager and cleared in onDestroy() by that same one.
Game_Manager* Game_Manager::instance = nullptr;

namespace {

constexpr int kPageRaceIntro = 7;  // of the race scene's page switcher

} // namespace

// Pairs the fields with their names. humanSlotDrivers is not among them: awake() takes its key
// device from an engine module instead.
void Game_Manager::reflect(vexa::Fields<Game_Manager>& f) {
    f("b_Pause", &Game_Manager::b_Pause)("b_UseCountdown", &Game_Manager::b_UseCountdown)(
        "countdown", &Game_Manager::countdown)("lapcounter", &Game_Manager::lapcounter)(
        "list_Cars", &Game_Manager::list_Cars)("cam_P1", &Game_Manager::cam_P1)("cam_P2", &Game_Manager::cam_P2)(
        "obj_LineSplitScreen_Part_01", &Game_Manager::obj_LineSplitScreen_Part_01)(
        "obj_LineSplitScreen_Part_02", &Game_Manager::obj_LineSplitScreen_Part_02)(
        "splitScreenVertical", &Game_Manager::splitScreenVertical)("inventoryItemList", &Game_Manager::inventoryItemList)(
        "inventoryItemCar", &Game_Manager::inventoryItemCar)("canvas_MainMenu", &Game_Manager::canvas_MainMenu)(
        "eventSystem", &Game_Manager::eventSystem)("inputModule", &Game_Manager::inputModule)(
        "buttonRestartGame_FirstSelectedGameObject", &Game_Manager::buttonRestartGame_FirstSelectedGameObject)(
        "buttonNextPage_FirstSelectedGameObjectChampionship",
        &Game_Manager::buttonNextPage_FirstSelectedGameObjectChampionship)(
        "buttonValidateLetter_FirstSelectedGameObject", &Game_Manager::buttonValidateLetter_FirstSelectedGameObject)(
        "Player1Position", &Game_Manager::Player1Position)("Player1PositionPart2", &Game_Manager::Player1PositionPart2)(
        "Player2Position", &Game_Manager::Player2Position)("Player2PositionPart2", &Game_Manager::Player2PositionPart2)(
        "Player1LapCounter", &Game_Manager::Player1LapCounter)("Player2LapCounter", &Game_Manager::Player2LapCounter)(
        "TimeBetweenCongratulationAndResultBoard", &Game_Manager::TimeBetweenCongratulationAndResultBoard)(
        "leaderboard", &Game_Manager::leaderboard)(
        "canvasMobileInputs", &Game_Manager::canvasMobileInputs)(
        "defaultInputsValues", &Game_Manager::defaultInputsValues)("b_TuningZone", &Game_Manager::b_TuningZone)(
        "b_initDone", &Game_Manager::b_initDone)("howManyCarsInRace", &Game_Manager::howManyCarsInRace);
}

// A missing or empty settings list counts as no test mode, so callers that get true may read entry
// 0 without checking again.
bool Game_Manager::testMode() const {
    return inventoryItemList && !inventoryItemList->inventoryItem.empty() &&
           inventoryItemList->inventoryItem[0].b_TestMode;
}

void Game_Manager::awake() {
    auto& prefs = prefsOf(*this);
    prefs.setInt(std::string(kWeAreOnTrack), 1);
    if (canvas_MainMenu && !testMode() && !b_TuningZone) canvas_MainMenu->GoToOtherPageWithHisNumber(kPageRaceIntro);

    if (!instance) instance = this;
    if (instance != this) {
        // A second manager goes at once and sets nothing up: no cars, no HUD, no routines.
        engine().destroy(gameObject());
        // Destroying the object does not leave this function; the return keeps the duplicate from
        // writing bindings or creating the test canvas.
        return;
    }

    // Defaults are written only when no bindings are stored, so keys a player has chosen survive
    // the next race.
    if (!bindingsPresent(prefs)) DefaultInputsParameters();
    // Taken here so the device is known before start() begins building the roster; without the
    // module it stays nullptr.
    if (auto* pilot = engine().findModule<HumanSlotAutopilot>()) humanSlotDrivers.autopilotKeys = pilot->keys;

    // References that are already set win; the lookups here only fill in missing ones.
    if (!countdown) countdown = getComponent<Countdown>();
    if (!lapcounter)
        if (GameObject* o = engine().find(kObject_StartLine_lapCounter)) lapcounter = o->getComponent<LapCounter>();

    if (testMode() && inventoryItemList->inventoryItem[0].Canvas_TestMode) {
        GameObject& canvas = vexa::instantiate(*inventoryItemList->inventoryItem[0].Canvas_TestMode);
        canvas.name = "Canvas_TestMode";
    }
}

// Sets the lap texts and the countdown choice, then takes one of three ways: an online race stops
// there, a normal race goes on in InitGame(), and test mode or the tuning zone races the cars
// already placed in the scene.
void Game_Manager::start() {
    if (instance != this) return;  // the second manager, on its way out
    if (lapcounter) {
        const std::string laps = "Lap 1/" + std::to_string(lapcounter->lapNumber);
        if (Player1LapCounter) Player1LapCounter->text = laps;
        if (Player2LapCounter) Player2LapCounter->text = laps;
    }
    // The inventory's setting replaces the field's own value, and must do so before the countdown
    // is armed or skipped below.
    if (inventoryItemCar) b_UseCountdown = inventoryItemCar->b_Countdown;

    if (prefsOf(*this).getString(std::string(kWhich_GameMode), std::string(kWhich_GameMode_Default)) ==
        kGameMode_OnlineMultiPlayer)
        return;

    if (!testMode() && !b_TuningZone) {
        InitGame();
        return;
    }

    // The cars placed in the scene are raced as they are.
    CreateCarList();
    // With a countdown the cars stay held until Countdown calls RaceStart(); without one they are
    // released at once.
    if (countdown && b_UseCountdown) countdown->b_ActivateCountdown = true;
    else
        for (CarController* car : list_Cars)
            if (car) car->b_CountdownActivate = false;
    // The tuning zone frees the first car even when a countdown has just been armed.
    if (b_TuningZone && !list_Cars.empty() && list_Cars[0]) {
        list_Cars[0]->b_InitInputWhenGameStart = false;
        list_Cars[0]->b_CountdownActivate = false;
    }
    // Comes after CreateCarList() because the cameras are chosen from entries 0 and 1 of
    // list_Cars.
    setUpCameras();
}

void Game_Manager::onDestroy() {
    // A duplicate being destroyed must not clear the pointer, which still belongs to the first
    // manager.
    if (instance == this) instance = nullptr;
}

void Game_Manager::InitGame() { startRoutine("I_InitGame", I_InitGame()); }

// Called by Countdown when its last text shows. It lifts the hold on the cars and starts the lap
// counter's timer in the same call, so driving and timing begin together.
void Game_Manager::RaceStart() {
    for (CarController* car : list_Cars)
        if (car) car->b_CountdownActivate = false;
    if (lapcounter) lapcounter->startTimer = true;
}

// Flips this flag alone; the countdown has a separate b_Pause and its own Pause().
void Game_Manager::Pause() { b_Pause = !b_Pause; }

// The values asset takes precedence when one is set; otherwise the built-in bindings are written.
void Game_Manager::DefaultInputsParameters() {
    if (defaultInputsValues) InputsData();
    else InputsNoData();
}

void Game_Manager::InputsData() {
    // Checked again because InputsData() is public and can be called without going through
    // DefaultInputsParameters().
    if (!defaultInputsValues) return;
    writeAssetBindings(prefsOf(*this), *defaultInputsValues, nullptr, [this](const std::string& m) { warn(m); });
}

void Game_Manager::InputsNoData() { writeBuiltInBindings(prefsOf(*this)); }

// Lets setUpCameras() and the split-screen setup switch optional objects, such as the dividing
// lines, without testing each for null.
void Game_Manager::setActiveIfSet(GameObject* o, bool active) {
    if (o) o->setActive(active);
}

} // namespace vexa_game
