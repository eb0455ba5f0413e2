#pragma once
// A race scene built in code: the manager with its countdown, a lap counter, HUD objects, two
// cameras, start positions and an inventory of tiny car templates (tag "Car", CarController,
// CarAI, a body, a camera target). Every frame lasts 0.28 s (under the engine's longest frame), so no
// countdown second falls on a frame boundary.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ai/car_ai.h"
#include "car/cam_follow.h"
#include "car/car_components.h"
#include "game_components.h"
#include "car/car_controller.h"
#include "platform/app/standard_modules.h"
#include "platform/assets/asset_store.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/input/input_service.h"
#include "platform/input/script_input_device.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/pref_module.h"
#include "platform/render/camera.h"
#include "platform/ui/text.h"
#include "race/countdown.h"
#include "race/game_manager.h"
#include "race/inventory_car.h"
#include "race/inventory_global_prefs.h"
#include "race/lap_counter.h"
#include "state/pref_keys.h"

namespace race_test {

using namespace vexa;
using namespace vexa_game;

inline constexpr double kFrame = 0.28;  // s

// Where a car stood when its first frame began: just after the roster placed it, before any
// physics step moved it.
class StartPose : public Component {
public:
    Vector3 position;
    Vector3 euler;  // degrees
    void start() override {
        position = transform().position();
        euler = transform().eulerAngles();
    }
};

class RaceScene {
public:
    Engine e;
    StandardModules modules = addStandardModules(e, withAssets(VEXA_TEST_DATA));
    PhysicsWorld& physics = *modules.physics;
    InputService& input = *modules.input;
    ScriptedInputDevice& device = input.emplaceDevice<ScriptedInputDevice>();
    PrefModule& prefModule = *modules.prefs;
    AudioService& audio = *modules.audio;
    AssetStore& assets = *modules.assets;

    std::shared_ptr<InventoryCar> inventory = std::make_shared<InventoryCar>();
    std::shared_ptr<InventoryGlobalPrefs> globals = std::make_shared<InventoryGlobalPrefs>();

    GameObject* managerObject = nullptr;
    Game_Manager* manager = nullptr;
    Countdown* countdown = nullptr;
    Text* countdownText = nullptr;
    LapCounter* lapCounter = nullptr;
    Cam_Follow* camP1 = nullptr;
    Cam_Follow* camP2 = nullptr;
    GameObject *p1Position = nullptr, *p1PositionPart2 = nullptr, *p2Position = nullptr, *p2PositionPart2 = nullptr;
    Text *p1Lap = nullptr, *p2Lap = nullptr;
    GameObject *line1 = nullptr, *line2 = nullptr;

    RaceScene() {
        // Instantiating the car templates needs their component types.
        registerGameComponents();
        ComponentRegistry::global().add<StartPose>("StartPose");
        e.setFixedFrameTime(kFrame);
        e.log().setEcho(false);
        e.log().startCapture();
        globals->inventoryItem.resize(1);
    }

    PrefStore& prefs() { return prefModule.store(); }

    void settings(std::string_view mode, int players) {
        prefs().setString(std::string(kWhich_GameMode), std::string(mode));
        prefs().setInt(std::string(kHowManyPlayers), players);
    }

    // A car template named `name`, dormant until instantiated.
    std::shared_ptr<const Prefab> carPrefab(const std::string& name) {
        GameObject& root = assets.createPrefab(name);
        carParts(root, assets.dormantScene());
        return assets.prefab(name);
    }

    // The least a car needs to run its step: a body, four wheel-ray origins, a drive point,
    // a camera target and its AI driver.
    CarController& carParts(GameObject& root, Scene& scene) {
        root.tag = "Car";
        auto child = [&](const std::string& n, Vector3 local) -> GameObject& {
            GameObject& c = e.createObjectUnderConstruction(n, scene);
            c.transform().setParent(&root.transform(), false);
            c.transform().setLocalPosition(local);
            return c;
        };
        root.addComponent<Rigidbody>();
        auto& car = root.addComponent<CarController>();
        for (int i = 0; i < 4; ++i)
            car.RayCastWheels.push_back(&child("RayCastWheel_" + std::to_string(i), {i % 2 ? 0.06f : -0.06f, 0, i < 2 ? 0.1f : -0.1f}));
        car.t_ApplyForce = &child("t_ApplyForce", {});
        car.camTarget = &child("camTarget", {0, 0.1f, -0.2f});
        car.b_InitInputWhenGameStart = false;
        root.addComponent<CarAI>();
        root.addComponent<StartPose>();
        return car;
    }

    // Inventory slots with the given car names: {{"A0", "A1"}, {"B0"}} is two slots.
    void inventorySlots(const std::vector<std::vector<std::string>>& slots) {
        inventory->inventoryItem.clear();
        for (const auto& names : slots) {
            ItemCar item;
            for (const auto& n : names) item.Cars.push_back(carPrefab(n));
            inventory->inventoryItem.push_back(item);
        }
    }

    // "Start_Position_01" ... at x = 2, 4, ... facing +90 degrees about y.
    void startPositions(int count) {
        for (int i = 1; i <= count; ++i) {
            GameObject& s = e.createObject("Start_Position_0" + std::to_string(i));
            s.transform().setPositionAndRotation({2.f * static_cast<float>(i), 1, 0}, Quaternion::euler(0, 90, 0));
        }
    }

    // A car placed in the scene by the designer.
    CarController& placedCar(const std::string& name, int playerNumber, bool ai) {
        GameObject& o = e.createObjectUnderConstruction(name, e.activeScene());
        CarController& car = carParts(o, e.activeScene());
        car.playerNumber = playerNumber;
        o.getComponent<CarAI>()->setEnabled(ai);
        e.finishConstruction(o);
        return car;
    }

    // Everything but the manager, which `build` adds last so that its fields are set first.
    void buildScene(int countdownTexts = 4) {
        GameObject& lap = e.createObject("StartLine_lapCounter");
        lapCounter = &lap.addComponent<LapCounter>();

        auto hud = [&](const char* name) { return &e.createObject(name); };
        p1Position = hud("Player1Position");
        p1PositionPart2 = hud("Player1PositionPart2");
        p2Position = hud("Player2Position");
        p2PositionPart2 = hud("Player2PositionPart2");
        p1Lap = &hud("Player1LapCounter")->addComponent<Text>();
        p2Lap = &hud("Player2LapCounter")->addComponent<Text>();
        line1 = hud("Line1");
        line2 = hud("Line2");
        for (GameObject* o : {p2Position, p2PositionPart2, &p2Lap->gameObject()}) o->setActive(false);

        auto camera = [&](const char* name, Vector4 rect) {
            GameObject& o = e.createObject(name);
            o.tag = "CarCamera";
            o.addComponent<Camera>().rect = {rect.x, rect.y, rect.z, rect.w};
            return &o.addComponent<Cam_Follow>();
        };
        camP1 = camera("Cam_P1", {0, 0, 1, 1});
        camP2 = camera("Cam_P2", {0.5f, 0, 0.5f, 1});
        camP2->gameObject().setActive(false);

        managerObject = &e.createObjectUnderConstruction("Game_Manager", e.activeScene());
        countdownText = &e.createObject("txt_Countdown").addComponent<Text>();
        countdown = &managerObject->addComponent<Countdown>();
        countdown->txt_Countdown = countdownText;
        const std::vector<std::string> texts = {"3", "2", "1", "GO"};
        countdown->list_Txt.assign(texts.end() - countdownTexts, texts.end());
        countdown->list_Audio.assign(static_cast<size_t>(countdownTexts), "countdown_beep");
        managerObject->addComponent<AudioSource>().playOnAwake = false;
    }

    // The manager with the scene's references; `configure` may change fields before creation.
    Game_Manager& build(const std::function<void(Game_Manager&)>& configure = {}, int countdownTexts = 4) {
        buildScene(countdownTexts);
        manager = &managerObject->addComponent<Game_Manager>();
        Game_Manager& m = *manager;
        m.cam_P1 = camP1;
        m.cam_P2 = camP2;
        m.obj_LineSplitScreen_Part_01 = line1;
        m.obj_LineSplitScreen_Part_02 = line2;
        m.inventoryItemList = globals;
        m.inventoryItemCar = inventory;
        m.Player1Position = p1Position;
        m.Player1PositionPart2 = p1PositionPart2;
        m.Player2Position = p2Position;
        m.Player2PositionPart2 = p2PositionPart2;
        m.Player1LapCounter = p1Lap;
        m.Player2LapCounter = p2Lap;
        if (configure) configure(m);
        e.finishConstruction(*managerObject);
        return m;
    }

    void frames(int n) { e.runFrames(n); }

    // Cars in roster order (nullptr for empty entries).
    std::vector<CarController*> roster() const { return manager->list_Cars; }
};

inline bool aiOn(const CarController& car) { return car.getComponent<CarAI>()->enabled(); }

} // namespace race_test
