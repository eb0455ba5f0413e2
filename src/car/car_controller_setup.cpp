// The car's life outside the driving step: creation and start, its sounds,
// switching it off and on around a respawn, pause, and the landing routine.
#include "ai/car_ai.h"
#include "car/car_controller.h"
#include "car/count_unpaused.h"
#include "car/respawn_order.h"
#include "car/surface_manager.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/text.h"
#include "race/game_manager.h"
#include "state/pref_keys.h"
#include "state/scene_names.h"

namespace vexa_game {

namespace {

// Does nothing for a null object, so a car template may leave part slots empty.
void setActive(GameObject* o, bool on) {
    if (o) o->setActive(on);
}

} // namespace

// Read from the preferences on each call, with the default mode standing in when none is stored,
// so a change of mode takes effect at the next call.
bool CarController::onlineMode() const {
    return prefsOf(*this).getString(std::string(kWhich_GameMode), std::string(kWhich_GameMode_Default)) ==
           kGameMode_OnlineMultiPlayer;
}

// Each wheel slot adds a height, 0 for an empty one, so the heights keep the same order and
// indices as Wheel_X_Rotate.
void CarController::awake() {
    // The wheels' rest heights.
    for (GameObject* w : Wheel_X_Rotate)
        Wheel_X_RefLocalPosition.push_back(w ? w->transform().localPosition().y : 0.f);
    if (GameObject* gm = engine().find(kObject_Game_Manager)) {
        gameManager = gm->getComponent<Game_Manager>();
        // While this flag is set, ControlStage and Btn_Respawn turn down respawn requests.
        if (gameManager) b_CountdownActivate = gameManager->b_UseCountdown;
    }
    if (!onlineMode()) b_IsMine = true;
}

// The order matters: carAI must be known before InitCarAudioSource picks the sound settings, and
// audio_ must be resolved before the fade-in routine plays it.
void CarController::start() {
    if (GameObject* clock = engine().findWithTag(kTag_Timer_Text)) Text_Timer = clock->getComponent<Text>();
    if (b_InitInputWhenGameStart) UpdateCarInputs();

    rb = getComponent<Rigidbody>();
    if (audio_) audio_ = audio_->gameObject().getComponent<AudioSource>();
    if (objSkid_Sound) objSkid_Sound = objSkid_Sound->gameObject().getComponent<AudioSource>();
    if (obj_CarImpact_Sound)
        obj_CarImpact_Sound = obj_CarImpact_Sound->gameObject().getComponent<AudioSource>();

    // Assigned only when the component is found, so a carAI set beforehand is not overwritten with
    // null.
    if (auto* ai = getComponent<CarAI>()) carAI = ai;
    if (carAI && carAI->enabled()) b_AutoAcceleration = true; // from now on an AI car

    // Keeps a copy of the tuned turning rate as it stands at start.
    if (b_UseSlidingSystem) refEulerAngleVelocity = eulerAngleVelocity;
    InitCarAudioSource();

    if (GameObject* sm = engine().find(kObject_Surface_Manager))
        if (auto* surfaces = sm->getComponent<SurfaceManager>()) gripSurface = surfaces->grip;
    if (GameObject* queue = engine().find(kObject_RespawnOrderList))
        respawnManager = queue->getComponent<respawnOrder>();

    startRoutine("Vexa_I_audioFadeIn", Vexa_I_audioFadeIn());
}

// Chooses how strongly each sound depends on the car's place in the scene: an AI car is heard
// fully from where it is, a human car mostly or entirely flat. Online, the blends keep their
// template values, though the engine sound is still unmuted.
void CarController::InitCarAudioSource() {
    // A car shown in a menu stays as its template made it.
    if (audio_ && !engine().findWithTag(kTag_CameraMainMenu)) audio_->mute = false;
    if (onlineMode()) return;
    const bool ai = carAI && carAI->enabled();
    if (audio_) audio_->spatialBlend = ai ? 1.f : 0.25f;
    if (objSkid_Sound) objSkid_Sound->spatialBlend = ai ? 1.f : 0.f;
    if (obj_CarImpact_Sound) obj_CarImpact_Sound->spatialBlend = ai ? 1.f : 0.25f;
}

// The template's volume is the target, so it must be read before being set to 0. The volume itself
// serves as the counter that countUnpaused advances, which makes the fade wait while the game is
// paused.
Routine CarController::Vexa_I_audioFadeIn() {
    if (!audio_) co_return;
    const float target = audio_->volume;
    audio_->volume = 0;
    audio_->play();
    co_await countUnpaused(audio_->volume, target, b_Pause, time(), 0.2f);
    co_await vexa::nextFrame();
}

// The body turns kinematic before its colliders go, so physics does not drop it through the road
// while it has none. It stays so while RepawnInitialization moves it by its transform.
void CarController::DeactivateCar() {
    if (rb) rb->setKinematic(true);
    for (GameObject* w : RayCastWheels) setActive(w, false);
    setActive(Capsule_Rear, false);
    setActive(Capsule_Front, false);
    setActive(BodyCollider, false);
    if (ColliderCarOnBack) ColliderCarOnBack->setEnabled(false);
    setActive(Grp_BodyPlusBlobShadow, false);
}

void CarController::ActivateCar() {
    startRoutine("I_ActivateCar", I_ActivateCar());
}

// Undoes DeactivateCar part by part, so a part added to one belongs in the other too.
// RepawnInitialization clears the spring lengths and the velocity before asking for this.
Routine CarController::I_ActivateCar() {
    if (rb) rb->setKinematic(false);
    for (GameObject* w : RayCastWheels) setActive(w, true);
    setActive(Capsule_Rear, true);
    setActive(Capsule_Front, true);
    setActive(BodyCollider, true);
    if (ColliderCarOnBack) ColliderCarOnBack->setEnabled(true);
    setActive(Grp_BodyPlusBlobShadow, true);
    co_await vexa::nextFrame();
}

// A toggle: the first call freezes the car and the next releases it. b_Pause also holds the car's
// countUnpaused waits, such as the fade-in and the respawn delays.
void CarController::Pause() {
    AudioSource* sounds[] = {audio_, objSkid_Sound, obj_CarImpact_Sound};
    if (!b_Pause) {
        if (rb) {
            // Saved before the body turns kinematic, because this is the speed the car drives on
            // with after the pause.
            tmpVelocity = rb->velocity();
            rb->setKinematic(true);
        }
        for (AudioSource* s : sounds)
            if (s) s->pause();
        b_Pause = true;
    } else {
        b_Pause = false;
        for (AudioSource* s : sounds)
            if (s) s->unPause();
        // A car paused during a respawn stays kinematic until the respawn activates it.
        if (!b_CarIsRespawning && rb) {
            rb->setKinematic(false);
            rb->setVelocity(tmpVelocity);
        }
    }
}

// Lets an enabled AI driver draw new values, then keeps the flag down for a count of 1 that stands
// still during a pause, which spaces out the draws for code that checks the flag.
Routine CarController::I_AllowRandomCarValue() {
    b_allowRandomCarValue = false;
    if (carAI && carAI->enabled()) carAI->F_RandomCarValues();
    t = 0;
    co_await countUnpaused(t, 1, b_Pause, time());
    b_allowRandomCarValue = true;
}

} // namespace vexa_game
