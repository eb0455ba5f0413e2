// One race camera, or two for a second human player: side by side or one above the other.
#include "car/cam_follow.h"
#include "car/car_controller.h"
#include "ai/car_ai.h"
#include "race/game_manager.h"

namespace vexa_game {

namespace {

CarController* rosterCar(const std::vector<CarController*>& cars, size_t slot) {
    return slot < cars.size() ? cars[slot] : nullptr;
}

bool humanDriven(const CarController& car) {
    const CarAI* ai = car.getComponent<CarAI>();
    return !ai || !ai->enabled();
}

} // namespace

void Game_Manager::setUpCameras() {
    CarController* car1 = rosterCar(list_Cars, 0);
    CarController* car2 = rosterCar(list_Cars, 1);
    const bool secondHuman = car2 && humanDriven(*car2);
    if (secondHuman && cam_P2) InitSplitScreenPart1();
    if (car1 && cam_P1) {
        if (secondHuman) InitSplitScreenPart2();
        else {
            cam_P1->InitCamera(*car1, false);
            setActiveIfSet(obj_LineSplitScreen_Part_01, false);
            setActiveIfSet(obj_LineSplitScreen_Part_02, false);
        }
    }
}

void Game_Manager::InitSplitScreenPart1() {
    CarController* car2 = rosterCar(list_Cars, 1);
    if (!cam_P2 || !car2) return;
    cam_P2->gameObject().setActive(true);
    if (splitScreenVertical) {
        cam_P2->InitCamera(*car2, false);  // keeps the viewport the scene gives player 2
        return;
    }
    cam_P2->InitCameraHorizontal(*car2, true, "P2");
    // Player 2's position goes to the lower right corner; its anchors (1, 0) and pivot (0, 0)
    // are set by the HUD layout of the horizontal split.
    if (Player2PositionPart2) Player2PositionPart2->transform().setLocalPosition(Vector3());
}

void Game_Manager::InitSplitScreenPart2() {
    CarController* car1 = rosterCar(list_Cars, 0);
    if (!cam_P1 || !car1) return;
    if (splitScreenVertical) {
        cam_P1->InitCamera(*car1, true);
        setActiveIfSet(obj_LineSplitScreen_Part_01, true);
        setActiveIfSet(obj_LineSplitScreen_Part_02, true);
    } else cam_P1->InitCameraHorizontal(*car1, true, "P1");
}

} // namespace vexa_game
