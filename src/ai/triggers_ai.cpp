// AI trigger zone: a chance per car to move its steering target sideways.
#include "ai/triggers_ai.h"

#include <algorithm>

#include "ai/car_ai.h"
#include "ai/car_tag.h"
#include "car/car_controller.h"
#include "platform/assets/field_traits.h"
#include "platform/physics/collider.h"
#include "race/track/track_zone.h"

namespace vexa_game {

void TriggersAI::reflect(vexa::Fields<TriggersAI>& f) {
    f("l_Cars", &TriggersAI::l_Cars)("l_allowRandomValue", &TriggersAI::l_allowRandomValue)(
        "l_targetsValues", &TriggersAI::l_targetsValues)("successRate_BestTargetPos",
                                                         &TriggersAI::successRate_BestTargetPos);
}

// Call it once per roster: cars are appended to l_Cars, which is not cleared first, and the
// per-car values are matched to it by index.
void TriggersAI::InitTriggersAI(const std::vector<CarController*>& carAI) {
    // A zone the track builder laid carries its per-car values; the scene may still set its own.
    if (const auto* zone = getComponent<TrackZone>()) {
        if (l_targetsValues.empty()) l_targetsValues = zone->targetOffsets;
        if (l_allowRandomValue.empty()) l_allowRandomValue = zone->allowRandom;
        if (successRate_BestTargetPos.empty()) successRate_BestTargetPos = zone->successRates;
    }
    // A null controller takes no index, while a car without a CarAI keeps its place as a null
    // entry that onTriggerEnter skips.
    for (CarController* c : carAI)
        if (c) l_Cars.push_back(c->getComponent<CarAI>());
}

void TriggersAI::onTriggerEnter(vexa::Collider& other) {
    GameObject* entering = carObjectOf(other);
    if (!entering) return;
    // Drawn before the car is looked up, so a car that matches no entry still uses up one random
    // number.
    const int r = engine().random().range(0, 101);
    // The shortest list sets the bound, so a zone with any list left empty does nothing.
    const size_t n = std::min({l_allowRandomValue.size(), l_Cars.size(), l_targetsValues.size(),
                               successRate_BestTargetPos.size()});
    for (size_t i = 0; i < n; ++i) {
        CarAI* ai = l_Cars[i];
        // The rate itself still passes: with a rate of 70, a draw of 70 moves the target and 71
        // does not.
        if (!ai || !ai->enabled() || r > successRate_BestTargetPos[i]) continue;
        if (&ai->gameObject() != entering && !entering->transform().isChildOf(ai->transform())) continue;
        ai->allowRandomValues = l_allowRandomValue[i];
        if (ai->Target) ai->Target->transform().setLocalPosition({l_targetsValues[i], 0, 0});
    }
}

} // namespace vexa_game
