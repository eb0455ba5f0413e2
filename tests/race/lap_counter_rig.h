#pragma once
// A race scene reduced to what the lap counter reads: a race manager whose
// roster is complete, cars with route followers that the test moves by hand,
// and the lap counter with its texts and nitro buttons.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ai/car_ai.h"
#include "car/car_controller.h"
#include "car/car_path_follow.h"
#include "platform/app/standard_modules.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/prefs/pref_module.h"
#include "platform/ui/text.h"
#include "race/game_manager.h"
#include "race/inventory_car.h"
#include "race/lap_counter.h"
#include "state/pref_keys.h"

namespace vexa_game::test {

struct RigCar {
    GameObject* object = nullptr;
    CarController* controller = nullptr;
    CarPathFollow* follower = nullptr;
    vexa::BoxCollider* body = nullptr;
};

class LapCounterRig {
public:
    vexa::Engine e;
    vexa::PrefStore* prefs = nullptr;
    Game_Manager* gm = nullptr;
    LapCounter* lc = nullptr;
    std::vector<RigCar> cars;
    std::vector<GameObject*> nitroButtons;

    // `slots` cars of which the first `humans` are human players.
    LapCounterRig(int slots, int humans, std::string mode = "Arcade", std::vector<int> nitroStock = {0, 0, 0}) {
        e.setFixedFrameTime(0.02);
        prefs = &vexa::addStandardModules(e).prefs->store();
        prefs->setString(std::string(kWhich_GameMode), mode);
        for (int n = 1; n <= 3; ++n)
            if (nitroStock[static_cast<size_t>(n - 1)] != 0)
                prefs->setInt(nitroStockKey(n), nitroStock[static_cast<size_t>(n - 1)]);

        // The manager's own start (the roster from the inventory) is not under test here.
        GameObject& gmObject = e.createObject("Game_Manager");
        gm = &gmObject.addComponent<Game_Manager>();
        gm->setEnabled(false);
        gm->howManyCarsInRace = slots;

        for (int k = 0; k < slots; ++k) {
            GameObject& o = e.createObject("Car" + std::to_string(k + 1));
            o.tag = "Car";
            RigCar c;
            c.object = &o;
            c.controller = &o.addComponent<CarController>();
            c.controller->setEnabled(false);
            c.controller->playerNumber = k + 1;
            c.follower = &o.addComponent<CarPathFollow>();
            c.follower->setEnabled(false);
            auto& ai = o.addComponent<CarAI>();
            ai.b_Impact = true;  // present and switched on for AI cars, but not driving
            ai.setEnabled(k >= humans);
            // The body collider sits on an untagged child, as in the car templates.
            o.addComponent<vexa::Rigidbody>().setKinematic(true);
            GameObject& bodyObject = e.createObject("BodyCollider");
            bodyObject.transform().setParent(&o.transform(), false);
            c.body = &bodyObject.addComponent<vexa::BoxCollider>();
            cars.push_back(c);
        }

        GameObject& line = e.createObject("StartLine_lapCounter");
        lc = &line.addComponent<LapCounter>();
        lc->Txt_P1 = &text("Txt_P1");
        lc->Txt_P2 = &text("Txt_P2");
        lc->Txt_Timer = &text("Txt_Timer");
        lc->Txt_Timer->gameObject().tag = "Timer_Text";
        lc->Txt_P1_Lap = &text("Txt_P1_Lap");
        lc->Txt_P2_Lap = &text("Txt_P2_Lap");
        for (int n = 1; n <= 3; ++n) nitroButtons.push_back(&e.createObject("Btn_Nitro" + std::to_string(n)));
        lc->Btn_Nitro1 = nitroButtons[0];
        lc->Btn_Nitro2 = nitroButtons[1];
        lc->Btn_Nitro3 = nitroButtons[2];
    }

    vexa::Text& text(const std::string& name) { return e.createObject(name).addComponent<vexa::Text>(); }

    // The roster is complete; the lap counter fills its lists within a few frames.
    void completeRoster() {
        gm->b_initDone = true;
        for (int i = 0; i < 5 && !lc->initDone; ++i) e.runFrames(1);
        ASSERT_TRUE(lc->initDone);
        lc->trackLengthReference = 100;  // no route in this scene
    }

    void progress(int slot, int lap, float distance) {
        cars[static_cast<size_t>(slot)].follower->iLapCounter = lap;
        cars[static_cast<size_t>(slot)].follower->progressDistance = distance;
    }

    void cross(int slot) { lc->onTriggerEnter(*cars[static_cast<size_t>(slot)].body); }

    // What RaceIsFinished leaves behind: the finish routines run on the manager.
    bool raceEnded() const {
        return gm->isRoutineRunning("WinProcessARcade") || gm->isRoutineRunning("WinProcessTimeTrial");
    }
};

} // namespace vexa_game::test
