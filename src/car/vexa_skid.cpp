#include "car/vexa_skid.h"

#include <functional>

#include "ai/car_ai.h"
#include "car/car_controller.h"
#include "platform/assets/field_traits.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/physics_world.h"
#include "platform/render/trail.h"

namespace vexa_game {

void Vexa_Skid::reflect(vexa::Fields<Vexa_Skid>& f) {
    f("Auto", &Vexa_Skid::Auto)("rayDistance", &Vexa_Skid::rayDistance)("OffsetYPosition", &Vexa_Skid::OffsetYPosition)(
        "carSkidSound", &Vexa_Skid::carSkidSound)("ObjTrail", &Vexa_Skid::ObjTrail)(
        "lastFrameSkid", &Vexa_Skid::lastFrameSkid)("currentTrail", &Vexa_Skid::currentTrail)(
        "Grp_Wheels", &Vexa_Skid::Grp_Wheels)("listCurrentTrail", &Vexa_Skid::listCurrentTrail)(
        "carController", &Vexa_Skid::carController)("carAI", &Vexa_Skid::carAI)("Front_Ray", &Vexa_Skid::Front_Ray);
}

void Vexa_Skid::start() {
    if (!Auto) return;
    // Depth first over every descendant, inactive ones too; the last match wins.
    std::function<void(GameObject&)> visit = [&](GameObject& o) {
        if (o.name == "a_Skid") carSkidSound = o.getComponent<vexa::AudioSource>();
        if (o.name == "Front_Ray_SlowCar") Front_Ray = &o;
        for (Transform* c : o.transform().children()) visit(c->gameObject());
    };
    for (Transform* c : transform().children()) visit(c->gameObject());

    carController = getComponent<CarController>();
    carAI = getComponent<CarAI>();
    if (!carController) return;
    for (GameObject* w : carController->Wheel_X_Rotate) {
        Transform* parent = w ? w->transform().parent() : nullptr;
        Grp_Wheels.push_back(parent ? &parent->gameObject() : nullptr);
        listCurrentTrail.push_back(nullptr);
    }
    rayDistance = carController->SpringHeight;
}

void Vexa_Skid::attachMark(size_t wheel) {
    GameObject* group = Grp_Wheels[wheel];
    if (!ObjTrail || !group) return;
    GameObject& mark = vexa::instantiate(*ObjTrail, &group->transform());
    mark.setActive(true);  // the template may be kept switched off
    auto* trail = mark.getComponent<vexa::Trail>();
    if (!trail) trail = &mark.addComponent<vexa::Trail>();
    listCurrentTrail[wheel] = &mark;
    const float y = mark.transform().localPosition().y;
    mark.transform().setLocalPosition({0, y - rayDistance + OffsetYPosition, 0});
    // The mark starts where it now sits, just above the ground.
    trail->points.assign(1, mark.transform().position());
}

void Vexa_Skid::detachMark(size_t wheel) {
    // The mark stays where it is in the world and stops following the car.
    if (GameObject* mark = listCurrentTrail[wheel]) mark->transform().setParent(nullptr, true);
    listCurrentTrail[wheel] = nullptr;
}

void Vexa_Skid::fixedUpdate() {
    if (!carSkidSound) return;
    listCurrentTrail.resize(Grp_Wheels.size(), nullptr);  // designer lists may differ in length
    // An AI car skids only while it is held by an impact; a human car's skid
    // sound is switched by its driving step.
    if (carAI && carAI->enabled()) {
        if (carAI->b_Impact && carSkidSound->mute) carSkidSound->mute = false;
        else if (!carAI->b_Impact && !carSkidSound->mute) carSkidSound->mute = true;
    }
    const bool skidding = !carSkidSound->mute;
    if (skidding && lastFrameSkid)
        for (size_t i = 0; i < Grp_Wheels.size(); ++i) attachMark(i);

    auto* world = physics_.find(*this);
    vexa::RaycastHit hit;
    auto touches = [&](const GameObject& from) {
        const Transform& t = from.transform();
        return world && world->raycast(t.position(), -t.up(), hit, rayDistance, vexa::kAllLayers);
    };
    // The rays are cast only while skidding: without a skid every mark comes off anyway.
    const bool front = skidding && (!Front_Ray || touches(*Front_Ray));
    for (size_t i = 0; i < Grp_Wheels.size(); ++i) {
        const bool markOn = front && Grp_Wheels[i] && touches(*Grp_Wheels[i]);
        if (!markOn) detachMark(i);
    }
    lastFrameSkid = !skidding;
}

} // namespace vexa_game
