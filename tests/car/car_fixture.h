#pragma once
// A tiny race world built in code: physics, scripted input, an in-memory
// preference store and silent audio, a static ground (flat or sloped) and
// cars assembled like the car templates: rigid body, body and capsule
// colliders, roof trigger, four wheel-ray origins, wheel visuals, drive point
// and three sounds.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "car/car_controller.h"
#include "platform/app/standard_modules.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/input/input_service.h"
#include "platform/input/script_input_device.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/capsule_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/pref_module.h"

namespace car_test {

using namespace vexa;
using vexa_game::CarController;

inline constexpr int kGroundLayer = 0;
inline constexpr int kCarLayer = 8;
inline constexpr float kDt = 0.02f; // s, the fixed step

// Car tuning for the tests. The sideways drag (BrakeForce x CoeffZWhenCarIsSlow = 350 N per unit/s)
// needs a mass well above 3.5 kg to stay stable at a 0.02 s step; the springs hold the car about 0.1
// above the ground.
struct CarSpec {
    std::string name = "Car";
    Vector3 position{0, 0.1f, 0};
    Vector3 euler; // degrees
    int playerNumber = 1;
    bool ai = false;                       // marked as AI-driven once started
    bool loadBindings = false;             // b_InitInputWhenGameStart
    float mass = 10;                       // kg
    float springConstant = 600;            // N per unit
    float damperConstant = 20;             // N per unit/s
    float restLength = 0.14f;              // units
    Vector3 eulerAngleVelocity{0, 120, 0}; // degrees/s
    AnimationCurve curveRotation = AnimationCurve::constant(0, 1, 1);
    AnimationCurve curveAcceleration = AnimationCurve::linear(0, 0.2f, 1, 1);
    AnimationCurve curve_01 = AnimationCurve::constant(0, 1, 1);
};

// What a built car is made of, for tests that look inside.
struct CarParts {
    GameObject* root = nullptr;
    CarController* car = nullptr;
    Rigidbody* rb = nullptr;
    AudioSource* engineSound = nullptr;
    AudioSource* skidSound = nullptr;
    AudioSource* impactSound = nullptr;
    BoxCollider* roof = nullptr;
    std::vector<GameObject*> rayOrigins;
    std::vector<GameObject*> wheelX;
    std::vector<GameObject*> wheelZ;
};

class CarScene {
public:
    Engine e;
    StandardModules modules;
    PhysicsWorld& physics = *modules.physics;
    InputService& input = *modules.input;
    ScriptedInputDevice& device = input.emplaceDevice<ScriptedInputDevice>();
    PrefModule& prefModule = *modules.prefs;
    AudioService& audio = *modules.audio;

    // With `assets`, the asset store reads that folder, as the game's does.
    explicit CarScene(std::optional<std::filesystem::path> assets = std::nullopt)
        : modules(addStandardModules(e, assets ? withAssets(*assets) : StandardModuleOptions{})) {
        e.setFixedFrameTime(kDt);
        e.log().setEcho(false);
        e.log().startCapture();
    }

    PrefStore& prefs() { return prefModule.store(); }
    void steps(int n) { e.runFrames(n); }

    // A 60 x 60 square of track surface through `at`, tilted about x by slopeDeg. A mesh, like the
    // track builder's road, so ray normals are exact.
    GameObject& addGround(float slopeDeg = 0, std::string tag = "Asphalt", Vector3 at = {}) {
        GameObject& g = e.createObject("Ground");
        g.tag = std::move(tag);
        g.setLayer(kGroundLayer);
        g.transform().setPositionAndRotation(at, Quaternion::euler(slopeDeg, 0, 0));
        auto mesh = std::make_shared<Mesh>();
        mesh->vertices = {{-30, 0, -30}, {-30, 0, 30}, {30, 0, 30}, {30, 0, -30}};
        mesh->triangles = {0, 1, 2, 0, 2, 3};  // clockwise seen from above
        g.addComponent<MeshCollider>().setMesh(std::move(mesh));
        return g;
    }

    CarParts addCar(const CarSpec& spec = {}) {
        CarParts p;
        GameObject& root = e.createObjectUnderConstruction(spec.name, e.activeScene());
        p.root = &root;
        root.tag = "Car";
        root.setLayer(kCarLayer);
        root.transform().setPositionAndRotation(spec.position, Quaternion::euler(spec.euler));

        auto child = [&](const std::string& name, GameObject& parent, Vector3 local) -> GameObject& {
            GameObject& c = e.createObjectUnderConstruction(name, e.activeScene());
            c.setLayer(kCarLayer);
            c.transform().setParent(&parent.transform(), false);
            c.transform().setLocalPosition(local);
            return c;
        };

        p.rb = &root.addComponent<Rigidbody>();
        p.rb->mass = spec.mass;
        p.impactSound = &root.addComponent<AudioSource>();
        p.impactSound->clip = audio.clip("impact_small");
        p.impactSound->playOnAwake = false;

        GameObject& body = child("BodyCollider", root, {0, 0.04f, 0});
        body.addComponent<BoxCollider>().size = {0.14f, 0.06f, 0.3f};
        GameObject& front = child("Capsule_Front", root, {0, 0.03f, 0.11f});
        GameObject& rear = child("Capsule_Rear", root, {0, 0.03f, -0.11f});
        for (GameObject* c : {&front, &rear}) {
            auto& cap = c->addComponent<CapsuleCollider>();
            cap.radius = 0.025f;
            cap.height = 0.14f;
            cap.direction = 0;
        }
        GameObject& roofObj = child("ColliderCarOnBack", root, {0, 0.08f, 0});
        p.roof = &roofObj.addComponent<BoxCollider>();
        p.roof->size = {0.1f, 0.02f, 0.2f};
        p.roof->isTrigger = true;

        GameObject& visual = child("Grp_BodyPlusBlobShadow", root, {});
        GameObject& applyForce = child("t_ApplyForce", root, {0, 0, 0.02f});
        GameObject& camTarget = child("camTarget", root, {0, 0.1f, -0.2f});

        GameObject& engineObj = child("a_Engine", root, {});
        p.engineSound = &engineObj.addComponent<AudioSource>();
        p.engineSound->clip = audio.clip("engine");
        p.engineSound->loop = true;
        p.engineSound->mute = true;
        p.engineSound->playOnAwake = false;
        GameObject& skidObj = child("a_Skid", root, {});
        p.skidSound = &skidObj.addComponent<AudioSource>();
        p.skidSound->clip = audio.clip("skid");
        p.skidSound->loop = true;
        p.skidSound->mute = true;

        // Wheels 0, 1 front, 2, 3 rear; 0 and 2 on the left.
        const Vector3 corners[4] = {
            {-0.06f, 0, 0.1f}, {0.06f, 0, 0.1f}, {-0.06f, 0, -0.1f}, {0.06f, 0, -0.1f}};
        for (int i = 0; i < 4; ++i) {
            const std::string n = std::to_string(i);
            p.rayOrigins.push_back(&child("RayCastWheel_" + n, root, corners[i]));
            GameObject& group = child("Wheel_" + n, visual, corners[i]);
            GameObject& wx = child("Wheel_X_" + n, group, {0, -0.02f, 0});
            p.wheelX.push_back(&wx);
            p.wheelZ.push_back(&child("Wheel_Z_" + n, wx, {}));
        }

        auto& c = root.addComponent<CarController>();
        p.car = &c;
        c.myLayerMask = 1 << kGroundLayer;
        c.curveRotation = spec.curveRotation;
        c.curveAcceleration = spec.curveAcceleration;
        c.curve_01 = spec.curve_01;
        c.playerNumber = spec.playerNumber;
        c.springConstant = spec.springConstant;
        c.damperConstant = spec.damperConstant;
        c.restLength = spec.restLength;
        c.eulerAngleVelocity = spec.eulerAngleVelocity;
        c.t_ApplyForce = &applyForce;
        c.RayCastWheels = p.rayOrigins;
        c.Wheel_X_Rotate = p.wheelX;
        c.Wheel_Z_Rotate = p.wheelZ;
        c.audio_ = p.engineSound;
        c.objSkid_Sound = p.skidSound;
        c.obj_CarImpact_Sound = p.impactSound;
        c.Capsule_Rear = &rear;
        c.Capsule_Front = &front;
        c.BodyCollider = &body;
        c.ColliderCarOnBack = p.roof;
        c.Grp_BodyPlusBlobShadow = &visual;
        c.camTarget = &camTarget;
        c.b_InitInputWhenGameStart = spec.loadBindings;

        e.finishConstruction(root);
        if (spec.ai) c.b_AutoAcceleration = true;
        return p;
    }
};

// Yaw of a car in degrees, -180..180, positive turning right.
inline float yawOf(const Transform& t) {
    const Vector3 f = t.forward();
    return std::atan2(f.x, f.z) * mathf::kRad2Deg;
}

} // namespace car_test
