/*
 * Moves a race camera behind its car on every physics step. InitCamera or InitCameraHorizontal, or
 * start when the camera finds its own target, sets the car to follow, and fixedUpdate then does
 * nothing until there is a target and while paused.
 */
#include "car/cam_follow.h"

#include "car/car_controller.h"
#include "platform/assets/field_traits.h"
#include "platform/render/camera.h"
#include "state/scene_names.h"

namespace vexa_game {

void Cam_Follow::reflect(vexa::Fields<Cam_Follow>& f) {
    f("target", &Cam_Follow::target)("distance", &Cam_Follow::distance)("height", &Cam_Follow::height)(
        "rotationDamping", &Cam_Follow::rotationDamping)("heightDamping", &Cam_Follow::heightDamping)(
        "b_Pause", &Cam_Follow::b_Pause)("b_Find_Target_Automatically", &Cam_Follow::b_Find_Target_Automatically);
}

// With several tagged cars the last one found becomes the target.
void Cam_Follow::start() {
    if (!b_Find_Target_Automatically) return;
    for (GameObject* o : engine().findGameObjectsWithTag(kTag_Car))
        if (auto* car = o->getComponent<CarController>()) target = car->camTarget;
}

void Cam_Follow::fixedUpdate() {
    if (b_Pause || !target) return;
    const float dt = time().deltaTime;
    const Transform& aim = target->transform();
    Transform& cam = transform();

    const float wantedAngle = aim.eulerAngles().y;
    const float wantedHeight = aim.position().y + height;
    // The shorter way round: 350 to 10 passes through 0.
    const float angle = vexa::mathf::lerpAngle(cam.eulerAngles().y, wantedAngle, rotationDamping * dt);
    // With the camera at 2, a wanted height of 6, damping 2 and a step of 0.02 s, it closes 4% of
    // the gap and reaches 2.16.
    const float y = vexa::mathf::lerp(cam.position().y, wantedHeight, heightDamping * dt);

    // Steps back from the target along the smoothed heading, kept level; the height is then
    // replaced by the smoothed one.
    Vector3 p = aim.position() - Quaternion::euler(0, angle, 0) * Vector3::forward() * distance;
    p.y = y;
    cam.setPosition(p);
    // Has to follow setPosition, as the view direction depends on where the camera now stands.
    cam.lookAt(aim.position(), Vector3::up());
}

void Cam_Follow::setViewport(float x, float y, float width, float h) {
    if (auto* camera = getComponent<vexa::Camera>()) camera->rect = {x, y, width, h};
}

void Cam_Follow::InitCamera(CarController& car, bool b_Splitscreen) {
    target = car.camTarget;
    if (b_Splitscreen) setViewport(0, 0, 0.5f, 1);  // the left half
}

void Cam_Follow::InitCameraHorizontal(CarController& car, bool b_Splitscreen, const std::string& PlayerName) {
    target = car.camTarget;
    if (!b_Splitscreen) return;
    // Full-size rectangles pushed half off the screen: the visible half is the player's.
    if (PlayerName == "P1") setViewport(0, 0.5f, 1, 1);
    else if (PlayerName == "P2") setViewport(0, -0.5f, 1, 1);
}

void Cam_Follow::Pause() { b_Pause = !b_Pause; }

} // namespace vexa_game
