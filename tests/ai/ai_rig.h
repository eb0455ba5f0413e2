#pragma once
// An AI car on its own: a small kinematic body with a nose, two wheel points,
// the right-flank pivots and a steering target, in a world with physics, a
// preference store and a console that the test reads.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "ai/car_ai.h"
#include "ai/difficulty_manager.h"
#include "car/car_controller.h"
#include "platform/app/standard_modules.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/pref_module.h"

namespace vexa_game::test {

inline constexpr int kCarLayer = 8;
inline constexpr int kObstacleMask = 1 << 0;

struct AiCar {
    GameObject* object = nullptr;
    CarController* car = nullptr;
    CarAI* ai = nullptr;
    vexa::Rigidbody* rb = nullptr;
    vexa::BoxCollider* body = nullptr;
    GameObject* target = nullptr;
};

class AiRig {
public:
    vexa::Engine e;
    vexa::StandardModules modules = vexa::addStandardModules(e);
    vexa::PhysicsWorld& world = *modules.physics;
    vexa::PrefStore& prefs = modules.prefs->store();
    DifficultyManager* difficulty = nullptr;

    AiRig() {
        e.setFixedFrameTime(0.02);
        e.log().setEcho(false);
        e.log().startCapture();
    }

    // The difficulty tables on "Game_Manager", as race scenes carry them.
    DifficultyManager& tables(std::vector<_difficulties> entries) {
        GameObject& gm = e.createObject("Game_Manager");
        difficulty = &gm.addComponent<DifficultyManager>();
        difficulty->difficulties = std::move(entries);
        return *difficulty;
    }

    GameObject& child(GameObject& parent, const std::string& name, Vector3 local) {
        GameObject& o = e.createObject(name);
        o.transform().setParent(&parent.transform(), false);
        o.transform().setLocalPosition(local);
        return o;
    }

    // A car facing +z at `position`, 0.3 long; the AI is on unless `ai` is false.
    AiCar car(int playerNumber, Vector3 position = {}, bool ai = true) {
        AiCar c;
        GameObject& o = e.createObject("Car" + std::to_string(playerNumber));
        o.tag = "Car";
        o.setLayer(kCarLayer);
        o.transform().setPosition(position);
        c.object = &o;
        c.body = &o.addComponent<vexa::BoxCollider>();
        c.body->size = {0.1f, 0.05f, 0.3f};
        c.rb = &o.addComponent<vexa::Rigidbody>();
        c.rb->setKinematic(true);  // a car that does not move until a test moves it
        // The car's own set-up is not under test: it stays switched off and keeps what is set here.
        c.car = &o.addComponent<CarController>();
        c.car->setEnabled(false);
        c.car->playerNumber = playerNumber;
        c.car->rb = c.rb;
        c.car->b_AutoAcceleration = ai;
        c.car->frontCapsuleCollider = &child(o, "Nose", {0, 0, 0.16f});
        c.car->RayCastWheels = {&child(o, "WheelRight", {0.06f, 0, 0.1f}), &child(o, "WheelLeft", {-0.06f, 0, 0.1f})};
        c.ai = &o.addComponent<CarAI>();
        c.ai->setEnabled(ai);
        c.ai->myLayerMask = kObstacleMask;
        c.ai->obj_pivotCheckCarCollisionFrontRight = &child(o, "PivotFrontRight", {0.055f, 0, 0.1f});
        c.ai->obj_pivotCheckCarCollisionRearRight = &child(o, "PivotRearRight", {0.055f, 0, -0.1f});
        GameObject& route = e.createObject("P" + std::to_string(playerNumber) + "_Target");
        route.transform().setPosition(position + Vector3(0, 0, 1.45f));
        c.target = &child(route, "P" + std::to_string(playerNumber) + "_Target_Part2", {});
        world.syncTransforms();
        return c;
    }

    GameObject& box(const std::string& name, Vector3 position, Vector3 size, float yaw = 0) {
        GameObject& o = e.createObject(name);
        o.transform().setPositionAndRotation(position, Quaternion::euler(0, yaw, 0));
        o.addComponent<vexa::BoxCollider>().size = size;
        world.syncTransforms();
        return o;
    }

    int countLine(const std::string& line) {
        const auto& lines = e.log().captured();
        return static_cast<int>(std::count(lines.begin(), lines.end(), line));
    }
    // The captured lines that are one of `kinds`, in order.
    std::vector<std::string> lines(const std::vector<std::string>& kinds) {
        std::vector<std::string> out;
        for (const auto& l : e.log().captured())
            if (std::find(kinds.begin(), kinds.end(), l) != kinds.end()) out.push_back(l);
        return out;
    }
};

} // namespace vexa_game::test
