#pragma once
// The shipped car templates (assets/cars/car_NN.json) in the small test world
// of car_fixture.h: the asset store reads the real files, and a car is placed
// the way the race manager places one.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

#include "ai/car_ai.h"
#include "car/car_fixture.h"
#include "game_components.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/instantiate.h"

namespace car_test {

inline std::string assetsRoot() { return std::string(VEXA_SOURCE_DIR) + "/assets"; }
inline std::string templateFile(int index) {
    char name[32];
    std::snprintf(name, sizeof name, "cars/car_%02d.json", index);
    return name;
}

class TemplateScene : public CarScene {
public:
    AssetStore& assets = *modules.assets;

    TemplateScene() : CarScene(assetsRoot()) { vexa_game::registerGameComponents(); }

    // One car from a template, standing on the ground at `at` (its wheels just touching).
    CarController& addTemplateCar(int index, Vector3 at = {}, float yaw = 0, float slopeDeg = 0,
                                  int playerNumber = 1) {
        const auto prefab = assets.loadPrefab(templateFile(index));
        const Quaternion rot = Quaternion::euler(slopeDeg, yaw, 0);
        GameObject& car = vexa::instantiate(*prefab, at + rot * Vector3{0, kRideHeight, 0}, rot);
        auto* c = car.getComponent<CarController>();
        c->playerNumber = playerNumber;
        c->b_InitInputWhenGameStart = false;
        return *c;
    }

    // Height of the car's origin above a ground through the world origin tilted by slopeDeg.
    static float heightAbove(const CarController& c, float slopeDeg = 0) {
        const Vector3 n = Quaternion::euler(slopeDeg, 0, 0) * Vector3::up();
        return vexa::dot(c.transform().position(), n);
    }
    // Angle in degrees between the car's up axis and the ground's normal.
    static float tiltFrom(const CarController& c, float slopeDeg = 0) {
        const Vector3 n = Quaternion::euler(slopeDeg, 0, 0) * Vector3::up();
        return vexa::angle(c.transform().up(), n);
    }

    static constexpr float kRideHeight = 0.045f;  // units, a little above where the springs settle
};

} // namespace car_test
