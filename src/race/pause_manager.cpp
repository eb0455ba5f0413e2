// The race-wide pause: every part keeps its own flag, so each call must reach all of them.
#include "race/pause_manager.h"

#include "ai/car_ai.h"
#include "car/cam_follow.h"
#include "car/car_controller.h"
#include "platform/assets/field_traits.h"
#include "platform/render/particle_system.h"
#include "race/countdown.h"
#include "race/game_manager.h"
#include "race/lap_counter.h"
#include "state/scene_names.h"

namespace vexa_game {

void PauseManager::reflect(vexa::Fields<PauseManager>&) {}

void PauseManager::PauseGame() {
    if (GameObject* o = engine().find(kObject_Game_Manager)) {
        if (Countdown* countdown = o->getComponent<Countdown>()) countdown->Pause();
        if (Game_Manager* manager = o->getComponent<Game_Manager>()) manager->Pause();
    }
    for (GameObject* o : engine().findGameObjectsWithTag(kTag_Car)) {
        if (CarController* car = o->getComponent<CarController>()) car->Pause();
        if (CarAI* ai = o->getComponent<CarAI>()) ai->Pause();
    }
    for (GameObject* o : engine().findGameObjectsWithTag(kTag_CarCamera))
        if (Cam_Follow* cam = o->getComponent<Cam_Follow>()) cam->Pause();
    // A playing effect freezes; one that is paused or stopped plays, so a second call restores it.
    for (GameObject* o : engine().findGameObjectsWithTag(kTag_ParticleSystem))
        if (vexa::ParticleSystem* effect = o->getComponent<vexa::ParticleSystem>()) {
            if (effect->isPlaying()) effect->pause();
            else effect->play();
        }
    if (GameObject* o = engine().find(kObject_StartLine_lapCounter))
        if (LapCounter* lapCounter = o->getComponent<LapCounter>()) lapCounter->Pause();
}

} // namespace vexa_game
