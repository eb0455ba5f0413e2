#include "platform/track/track_scenery.h"

#include <algorithm>

#include "platform/render/primitives.h"
#include "platform/track/primitives.h"

namespace vexa {

namespace {

constexpr Color kTrunk{0.42f, 0.28f, 0.14f};
constexpr Color kTyre{0.1f, 0.1f, 0.11f};
constexpr Color kConcrete{0.62f, 0.62f, 0.6f};
constexpr Color kSeats{0.2f, 0.35f, 0.75f};
// One green per tree look, so a wood of mixed trees reads as several kinds.
constexpr Color kLeaves[3] = {{0.13f, 0.42f, 0.2f}, {0.3f, 0.58f, 0.18f}, {0.2f, 0.5f, 0.26f}};

// Pine: two cones stacked on a short trunk.
Mesh pineCrown(float s) {
    MeshBuilder crown;
    crown.append(makeCone(0.42f * s, 0.7f * s, 9), {0, 0.28f * s, 0});
    crown.append(makeCone(0.3f * s, 0.6f * s, 9), {0, 0.68f * s, 0});
    return crown.take("crown");
}

// Broadleaf: a low-poly ball, a little flattened, with a smaller one off-centre.
Mesh broadleafCrown(float s) {
    MeshBuilder crown;
    crown.append(makeSphere(0.4f * s, 8, 5), {0, 0.72f * s, 0}, {}, {1, 0.85f, 1});
    crown.append(makeSphere(0.26f * s, 7, 4), {0.18f * s, 0.95f * s, 0.08f * s});
    return crown.take("crown");
}

// Poplar: a tall narrow spindle.
Mesh poplarCrown(float s) {
    MeshBuilder crown;
    crown.append(makeSphere(0.22f * s, 8, 6), {0, 0.95f * s, 0}, {}, {1, 2.6f, 1});
    return crown.take("crown");
}

SceneryModel tree(float s, int variant) {
    SceneryModel m{"Tree", {}, {}, {}};
    variant = std::clamp(variant, 0, 2);
    const float trunk = variant == 1 ? 0.5f : 0.4f;
    m.parts.push_back({"Trunk", makeCylinder(0.07f * s, trunk * s, 7), kTrunk, ""});
    const Mesh crown = variant == 0 ? pineCrown(s) : variant == 1 ? broadleafCrown(s) : poplarCrown(s);
    // Each look names its crown, so merged woods keep one colour per part name.
    const char* names[3] = {"PineCrown", "BroadleafCrown", "PoplarCrown"};
    m.parts.push_back({names[variant], crown, kLeaves[variant], ""});
    return m;
}

SceneryModel barrier(float s, float length) {
    SceneryModel m{"Barrier", {}, {}, {}};
    m.parts.push_back({"Rail", makeBox({0.12f * s, 0.3f * s, length}, {0, 0.15f * s, 0}), Color::white(), "kerb"});
    return m;
}

// Two by two stacks of three tyres.
SceneryModel tyreStack(float s) {
    SceneryModel m{"TyreStack", {}, {}, {}};
    const float r = 0.11f * s, h = 0.09f * s;
    MeshBuilder b;
    for (float x : {-r, r})
        for (float z : {-r, r})
            for (int level = 0; level < 3; ++level)
                b.append(makeCylinder(r * 0.95f, h * 0.95f, 10), {x, h * static_cast<float>(level), z});
    m.parts.push_back({"Tyres", b.take("tyres"), kTyre, ""});
    return m;
}

// Rising steps running along z, the front step nearest the road (towards -x).
SceneryModel grandstand(float s, float length) {
    SceneryModel m{"Grandstand", {}, {}, {}};
    MeshBuilder steps, seats;
    constexpr int kSteps = 4;
    const float depth = 0.35f * s, rise = 0.25f * s;
    for (int i = 0; i < kSteps; ++i) {
        const float top = rise * static_cast<float>(i + 1);
        const float x = depth * (static_cast<float>(i) + 0.5f);
        steps.append(makeBox({depth, top, length}, {x, top / 2, 0}));
        seats.append(makeBox({depth * 0.3f, 0.06f * s, length * 0.96f}, {x - depth * 0.2f, top + 0.03f * s, 0}));
    }
    m.parts.push_back({"Steps", steps.take("steps"), kConcrete, ""});
    m.parts.push_back({"Seats", seats.take("seats"), kSeats, ""});
    return m;
}

} // namespace

SceneryModel makeSceneryModel(const SceneryItem& item) {
    SceneryModel m;
    switch (item.kind) {
    case SceneryKind::Tree: m = tree(item.scale, item.variant); break;
    case SceneryKind::Barrier: m = barrier(item.scale, item.length); break;
    case SceneryKind::TyreStack: m = tyreStack(item.scale); break;
    case SceneryKind::Grandstand: m = grandstand(item.scale, item.length); break;
    }
    bool first = true;
    for (const SceneryPart& p : m.parts) {
        if (p.mesh.vertices.empty()) continue;
        m.boundsMin = first ? p.mesh.boundsMin() : min(m.boundsMin, p.mesh.boundsMin());
        m.boundsMax = first ? p.mesh.boundsMax() : max(m.boundsMax, p.mesh.boundsMax());
        first = false;
    }
    return m;
}

} // namespace vexa
