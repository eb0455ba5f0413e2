// One race camera, or two for a second human player: side by side or one above the other.
#include "car/cam_follow.h"
#include "car/car_controller.h"
#include "ai/car_ai.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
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

// Moves a HUD element from the upper right corner to the lower right one, the same distance from
// the bottom edge as it had from the top, so a group of elements keeps its spacing (mirrored).
// The pivot goes to the element's lower right corner, so it stays inside the screen.
void moveToLowerRight(GameObject* o) {
    if (!o) return;
    auto* rt = o->getComponent<vexa::RectTransform>();
    if (!rt) {
        o->transform().setLocalPosition(Vector3());
        return;
    }
    const float height = rt->sizeDelta.y;  // point anchors: the size is the delta
    const float top = rt->anchoredPosition.y + (1 - rt->pivot.y) * height;  // top edge below the top (<= 0)
    const float right = rt->anchoredPosition.x + (1 - rt->pivot.x) * rt->sizeDelta.x;
    rt->anchorMin = {1, 0};
    rt->anchorMax = {1, 0};
    rt->pivot = {1, 0};
    rt->anchoredPosition = {right, -top};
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
    // Player 2 sees the lower half: its position box, number and laps go to the lower right.
    moveToLowerRight(Player2PositionPart2);
    moveToLowerRight(Player2Position);
    if (Player2LapCounter) moveToLowerRight(&Player2LapCounter->gameObject());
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
