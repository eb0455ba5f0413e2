// Roster building: one car per start position from the car inventory, numbered and placed.
#include <cmath>
#include <string>

#include "ai/car_ai.h"
#include "ai/triggers_ai.h"
#include "car/car_controller.h"
#include "championship/championship_m.h"
#include "menu/menu_manager.h"
#include "platform/assets/asset_store.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/text.h"
#include "race/autopilot.h"
#include "race/countdown.h"
#include "race/game_manager.h"
#include "race/inventory_car.h"
#include "state/pref_keys.h"
#include "state/scene_names.h"

namespace vexa_game {

namespace {

// Turns the stored race settings into cars on the track. I_InitGame clears the cars already in the
// scene, then for each start position picks a template with carTemplate, copies it with createCar,
// sets the player number and driver, and places it. CreateCarList then searches the scene by tag
// and files the cars into list_Cars by player number, so numbering must come before it. The
// b_initDone flag tells waiting code, such as the lap counter, that the roster can be read.
constexpr float kStartLift = 0.15f;  // units above the start position
constexpr int kPageRaceHud = 5;

// The suffix with the leading space is tried first, so "Kart (Clone)" becomes "Kart" and not "Kart
// " with a trailing space. One suffix at most is removed, and other names come back unchanged.
std::string withoutCloneSuffix(std::string name) {
    for (std::string_view suffix : {" (Clone)", "(Clone)"})
        if (name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0)
            return name.substr(0, name.size() - suffix.size());
    return name;
}

void setAI(CarController& car, bool on) {
    if (CarAI* ai = car.getComponent<CarAI>()) ai->setEnabled(on);
}

} // namespace

// Nothing in here waits, so once the routine runs it goes from clearing the old cars to setting
// b_initDone in one step, and no other code sees a half-built grid.
Routine Game_Manager::I_InitGame() {
    auto& prefs = prefsOf(*this);
    const std::string mode = prefs.getString(std::string(kWhich_GameMode), std::string(kWhich_GameMode_Default));
    const int players = prefs.getInt(std::string(kHowManyPlayers), kHowManyPlayers_Default);

    std::string line = "Race settings: mode " + (mode.empty() ? std::string("(none)") : mode) + ", players " +
                       std::to_string(players) + ", difficulty " +
                       std::to_string(prefs.getInt(std::string(kDifficultyChoise), kDifficultyChoise_Default)) +
                       ", cars";
    for (int n = 0; n < 4; ++n)
        line += " " + std::to_string(prefs.getInt(carLastSelectionKey(n), kCarLastSelection_Default));
    print(line);

    removeLeftoverCars();

    if (mode == kGameMode_Championship)
        if (GameObject* o = engine().find(kObject_championshipManager))
            if (championshipM* champ = o->getComponent<championshipM>()) {
                const std::string key(kDifficultyChoise);
                // The track's own difficulty replaces the stored one before the cars are created,
                // so whatever reads the preference from here on gets the championship's value.
                prefs.setInt(key, champ->currentTrackDifficulty(prefs.getInt(key, kDifficultyChoise_Default)));
            }

    if (mode == kGameMode_Arcade || mode == kGameMode_Championship) {
        for (int i = 0; i < howManyCarsInRace; ++i) {
            // An inventory without a usable car gives null and leaves this slot empty; the loop
            // still tries the later ones.
            const vexa::Prefab* prefab = carTemplate(i);
            if (!prefab) continue;
            CarController* car = createCar(*prefab);
            GameObject* start = engine().find(startPositionName(i));
            if (!car || !start) continue;  // unplaced cars keep their template's number and driver
            car->playerNumber = i + 1;
            if (i == 0) driveHumanSlot(*car);
            else if (i == 1) {
                // Slot 1 belongs to the second human or to the AI, and the second player's
                // position and lap texts are shown or hidden to match. With a player count other
                // than 1 or 2 the car keeps its template's driver.
                if (players == 2) {
                    driveHumanSlot(*car);
                    setActiveIfSet(Player2Position, true);
                    setActiveIfSet(Player2PositionPart2, true);
                    if (Player2LapCounter) Player2LapCounter->gameObject().setActive(true);
                } else if (players == 1) {
                    setAI(*car, true);
                    setActiveIfSet(Player2Position, false);
                    setActiveIfSet(Player2PositionPart2, false);
                    if (Player2LapCounter) Player2LapCounter->gameObject().setActive(false);
                }
            } else setAI(*car, true);
            placeOn(*car, *start);
        }
    } else if (mode == kGameMode_TimeTrial) {
        if (const vexa::Prefab* prefab = carTemplate(0))
            if (CarController* car = createCar(*prefab)) {
                car->playerNumber = 1;
                driveHumanSlot(*car);
                // Unlike on the grid, number and driver are set before the start position is
                // looked up, so a scene without that position still gets a drivable player 1, left
                // where the template put it.
                if (GameObject* start = engine().find(startPositionName(kTimeTrialStartSlot))) placeOn(*car, *start);
            }
        // A lone car has no race position to show, so both players' position displays go, and
        // player 2's lap text with them.
        setActiveIfSet(Player1Position, false);
        setActiveIfSet(Player1PositionPart2, false);
        setActiveIfSet(Player2Position, false);
        setActiveIfSet(Player2PositionPart2, false);
        if (Player2LapCounter) Player2LapCounter->gameObject().setActive(false);
    }

    // Must follow the creation loop, since it finds the cars by tag and reads the playerNumber
    // given there.
    CreateCarList();
    if (countdown && b_UseCountdown) countdown->b_ActivateCountdown = true;
    setUpCameras();
    if (canvas_MainMenu && !testMode() && !b_TuningZone) canvas_MainMenu->GoToOtherPageWithHisNumber(kPageRaceHud);
    b_initDone = true;
    co_return;
}

void Game_Manager::CreateCarList() {
    const auto cars = engine().findGameObjectsWithTag(kTag_Car);
    // The clamp matters: a negative count cast to size_t would ask for an enormous list. Slots
    // that no car claims stay null, so readers of list_Cars have to check each entry.
    list_Cars.insert(list_Cars.end(), static_cast<size_t>(std::max(howManyCarsInRace, 0)), nullptr);
    for (GameObject* o : cars) {
        CarController* car = o->getComponent<CarController>();
        if (!car) continue;
        if (inventoryItemCar && inventoryItemCar->b_mobile) {
            car->offsetSpeedForMobile = inventoryItemCar->mobileMaxSpeedOffset;
            car->offsetRotationForMobile = inventoryItemCar->mobileWheelStearingOffsetReactivity;
        }
        // Player numbers count from 1 and slots from 0, so number 3 goes to slot 2. Number 0 gives
        // slot -1 and is turned away below.
        const int slot = car->playerNumber - 1;
        if (slot < 0 || slot >= static_cast<int>(list_Cars.size())) {
            warn("Car '" + o->name + "' has player number " + std::to_string(car->playerNumber) +
                  ", outside the roster of " + std::to_string(list_Cars.size()) + "; it is not in the race list");
            continue;
        }
        // If two cars carry the same number, the one found later takes the slot.
        list_Cars[static_cast<size_t>(slot)] = car;
    }
    // The AI zones are handed the list only once it is filled.
    for (GameObject* o : engine().findGameObjectsWithTag(kTag_TriggerAI))
        if (TriggersAI* zone = o->getComponent<TriggersAI>()) zone->InitTriggersAI(list_Cars);
    b_initDone = true;
}

void Game_Manager::removeLeftoverCars() {
    // Deactivate first: destruction waits for the end of the frame, and the roster search
    // later in this frame must not see these cars.
    for (GameObject* o : engine().findGameObjectsWithTag(kTag_Car)) {
        if (!o->getComponent<CarController>()) continue;
        o->setActive(false);
        engine().destroy(*o);
    }
}

// Picks the template in steps: the player's stored choice, then the slot's first car, then the
// first car of inventory slot 0. Null means that even the last of these is missing.
const vexa::Prefab* Game_Manager::carTemplate(int slot) {
    if (!inventoryItemCar || inventoryItemCar->inventoryItem.empty()) {
        warn("No car inventory with a slot 0: no car for roster slot " + std::to_string(slot));
        return nullptr;
    }
    const auto& items = inventoryItemCar->inventoryItem;
    const auto firstCar = [&]() -> const vexa::Prefab* {
        if (items[0].Cars.empty() || !items[0].Cars[0]) {
            warn("The car inventory's slot 0 has no car: no car for roster slot " + std::to_string(slot));
            return nullptr;
        }
        return items[0].Cars[0].get();
    };
    // A roster longer than the inventory is allowed: with 2 entries, slots 2 and up all race the
    // first car of entry 0.
    if (slot >= static_cast<int>(items.size())) return firstCar();

    const auto& cars = items[static_cast<size_t>(slot)].Cars;
    const int chosen = prefsOf(*this).getInt(carLastSelectionKey(slot), kCarLastSelection_Default);
    // The stored number may be out of range or point at an empty entry. With 3 cars, a choice of 5
    // fails here and falls through to car 0 of the same slot.
    if (chosen >= 0 && chosen < static_cast<int>(cars.size()) && cars[static_cast<size_t>(chosen)])
        return cars[static_cast<size_t>(chosen)].get();
    // A stale selection (a shorter list than when it was chosen) races the slot's first car.
    warn(carLastSelectionKey(slot) + " = " + std::to_string(chosen) + " is not a car of roster slot " +
          std::to_string(slot) + " (" + std::to_string(cars.size()) + " cars); using its first car");
    if (!cars.empty() && cars[0]) return cars[0].get();
    return firstCar();
}

CarController* Game_Manager::createCar(const vexa::Prefab& prefab) {
    GameObject& copy = vexa::instantiate(prefab);
    copy.name = withoutCloneSuffix(copy.name);
    CarController* car = copy.getComponent<CarController>();
    if (!car) warn("Car template '" + prefab.name + "' has no CarController");
    return car;
}

// The human slots can be driven by the AI, by the autopilot or by a player. The AI wins if both
// substitutes are set, and the autopilot is added only when it has keys to press.
void Game_Manager::driveHumanSlot(CarController& car) {
    setAI(car, humanSlotDrivers.ai);
    if (humanSlotDrivers.ai || !humanSlotDrivers.autopilotKeys) return;
    auto& pilot = car.gameObject().addComponent<Autopilot>();
    pilot.car = &car;
    pilot.keys = humanSlotDrivers.autopilotKeys;
}

void Game_Manager::placeOn(CarController& car, const GameObject& startPosition) {
    const Vector3 position = startPosition.transform().position() + Vector3(0, kStartLift, 0);
    const Quaternion rotation = Quaternion::euler(startPosition.transform().eulerAngles());
    car.transform().setPositionAndRotation(position, rotation);
    // The body gets the same pose as the transform, so that physics does not start from the place
    // where the car was instantiated.
    if (auto* rb = car.getComponent<vexa::Rigidbody>()) {
        rb->setPosition(position);
        rb->setRotation(rotation);
    }
}

} // namespace vexa_game
