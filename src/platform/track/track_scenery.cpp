#include "platform/track/track_scenery.h"

#include <algorithm>

#include "platform/render/primitives.h"
#include "platform/track/primitives.h"

#include <string>

namespace vexa {

namespace {

constexpr Color kTrunk{0.42f, 0.28f, 0.14f};
constexpr Color kTyre{0.1f, 0.1f, 0.11f};
constexpr Color kConcrete{0.62f, 0.62f, 0.6f};
constexpr Color kSeats{0.2f, 0.35f, 0.75f};
// One green per tree look, so a wood of mixed trees reads as several kinds; the snowy pine's is
// its dark needles under the snow.
constexpr Color kLeaves[4] = {{0.13f, 0.42f, 0.2f}, {0.3f, 0.58f, 0.18f}, {0.2f, 0.5f, 0.26f}, {0.1f, 0.26f, 0.2f}};
constexpr Color kSnow{0.94f, 0.96f, 1.0f};
constexpr Color kRock[3] = {{0.72f, 0.42f, 0.26f}, {0.62f, 0.36f, 0.24f}, {0.8f, 0.55f, 0.36f}};
constexpr Color kCactus{0.26f, 0.5f, 0.26f};
constexpr Color kPalmTrunk{0.55f, 0.42f, 0.28f};
constexpr Color kPalmLeaves{0.22f, 0.6f, 0.22f};
constexpr Color kRed{0.8f, 0.12f, 0.1f};
constexpr Color kCraneYellow{0.95f, 0.7f, 0.1f};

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

// Snowy pine: a dark pine with white caps on each tier.
void snowyPine(SceneryModel& m, float s) {
    m.parts.push_back({"SnowPineCrown", pineCrown(s), kLeaves[3], ""});
    MeshBuilder snow;
    snow.append(makeCone(0.34f * s, 0.36f * s, 9), {0, 0.64f * s, 0});
    snow.append(makeCone(0.22f * s, 0.34f * s, 9), {0, 0.95f * s, 0});
    m.parts.push_back({"SnowCaps", snow.take("snow"), kSnow, ""});
}

SceneryModel tree(float s, int variant) {
    SceneryModel m{"Tree", {}, {}, {}};
    variant = std::clamp(variant, 0, 3);
    if (variant == 3) {
        m.parts.push_back({"Trunk", makeCylinder(0.07f * s, 0.4f * s, 7), kTrunk, ""});
        snowyPine(m, s);
        return m;
    }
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

// A weathered boulder or, larger, a rock formation: squashed balls leaning together.
SceneryModel rock(float s, int variant) {
    SceneryModel m{"Rock", {}, {}, {}};
    variant = std::clamp(variant, 0, 2);
    MeshBuilder b;
    if (variant == 2) {  // a butte: a column with a flat cap
        b.append(makeCylinder(0.45f * s, 1.4f * s, 7), {}, Quaternion::euler(0, 20, 0), {1, 1, 0.8f});
        b.append(makeCylinder(0.6f * s, 0.2f * s, 7), {0, 1.4f * s, 0}, Quaternion::euler(0, 5, 0), {1, 1, 0.85f});
    } else {
        b.append(makeSphere(0.5f * s, 7, 4), {0, 0.2f * s, 0}, Quaternion::euler(0, 30, 10), {1.2f, 0.8f, 1});
        b.append(makeSphere(0.32f * s, 6, 4), {0.35f * s, 0.45f * s, 0.1f * s}, Quaternion::euler(0, 0, 20),
                 {1, 1.3f, 0.9f});
        if (variant == 1) b.append(makeSphere(0.28f * s, 6, 4), {-0.4f * s, 0.15f * s, -0.2f * s});
    }
    m.parts.push_back({"Rock" + std::to_string(variant), b.take("rock"), kRock[variant], ""});
    return m;
}

// Saguaro: a column with one or two arms turned up. Desert circuits stand them by the hundred, so
// the column leaves out the faces no one can see: it is an open tube from the ground up to its dome,
// and the domes have no lower half inside the column.
SceneryModel cactus(float s, int variant) {
    SceneryModel m{"Cactus", {}, {}, {}};
    MeshBuilder b;
    const float r = 0.08f * s;
    b.append(makeTube(r, 0.9f * s, 7));
    b.append(makeDome(r, 7, 2), {0, 0.9f * s, 0});
    const int arms = 1 + std::clamp(variant, 0, 2) % 2;
    for (int i = 0; i < arms; ++i) {
        const float side = i == 0 ? 1.0f : -1.0f, at = (0.35f + 0.15f * static_cast<float>(i)) * s;
        b.append(makeBox({0.2f * s, r * 1.4f, r * 1.4f}, {side * 0.1f * s, at, 0}));
        b.append(makeCylinder(r * 0.8f, 0.3f * s, 7), {side * 0.2f * s, at, 0});
        b.append(makeDome(r * 0.8f, 6, 2), {side * 0.2f * s, at + 0.3f * s, 0});
    }
    m.parts.push_back({"CactusBody", b.take("cactus"), kCactus, ""});
    return m;
}

// Palm: a leaning trunk of stacked drums and a crown of drooping fronds.
SceneryModel palm(float s) {
    SceneryModel m{"Palm", {}, {}, {}};
    MeshBuilder trunk, leaves;
    constexpr int kDrums = 5;
    Vector3 top;
    for (int i = 0; i < kDrums; ++i) {
        top = {0.05f * s * static_cast<float>(i * i) / kDrums, 0.3f * s * static_cast<float>(i), 0};
        trunk.append(makeCylinder(0.07f * s * (1 - 0.06f * static_cast<float>(i)), 0.3f * s, 7), top);
    }
    top.y += 0.3f * s;
    for (int i = 0; i < 6; ++i)
        leaves.append(makeBox({0.12f * s, 0.02f * s, 0.55f * s}, {0, 0, 0.26f * s}),
                      top, Quaternion::euler(0, 60.0f * static_cast<float>(i), 0) * Quaternion::euler(28, 0, 0));
    m.parts.push_back({"PalmTrunk", trunk.take("trunk"), kPalmTrunk, ""});
    m.parts.push_back({"PalmLeaves", leaves.take("leaves"), kPalmLeaves, ""});
    return m;
}

// A red and white striped tower with a lamp room on top.
SceneryModel lighthouse(float s) {
    SceneryModel m{"Lighthouse", {}, {}, {}};
    MeshBuilder red, white;
    constexpr int kBands = 6;
    const float band = 0.55f * s;
    for (int i = 0; i < kBands; ++i)
        (i % 2 == 0 ? red : white)
            .append(makeCylinder(0.55f * s * (1 - 0.05f * static_cast<float>(i)), band, 12),
                    {0, band * static_cast<float>(i), 0});
    const float top = band * kBands;
    white.append(makeCylinder(0.3f * s, 0.35f * s, 10), {0, top, 0});
    red.append(makeCone(0.38f * s, 0.35f * s, 10), {0, top + 0.35f * s, 0});
    m.parts.push_back({"TowerRed", red.take("red"), kRed, ""});
    m.parts.push_back({"TowerWhite", white.take("white"), Color::white(), ""});
    return m;
}

// A harbour crane: a tower on legs with a long jib and a counterweight.
SceneryModel crane(float s) {
    SceneryModel m{"Crane", {}, {}, {}};
    MeshBuilder steel;
    const float h = 3.2f * s;
    for (float x : {-0.45f, 0.45f})
        for (float z : {-0.45f, 0.45f}) steel.append(makeBox({0.1f * s, 0.9f * s, 0.1f * s}, {x * s, 0.45f * s, z * s}));
    steel.append(makeBox({1.0f * s, 0.12f * s, 1.0f * s}, {0, 0.95f * s, 0}));
    steel.append(makeBox({0.3f * s, h - 1.0f * s, 0.3f * s}, {0, (h + 1.0f * s) / 2, 0}));
    steel.append(makeBox({0.5f * s, 0.4f * s, 0.6f * s}, {0, h + 0.1f * s, 0}));
    steel.append(makeBox({0.16f * s, 0.16f * s, 4.0f * s}, {0, h + 0.3f * s, 1.6f * s}));
    steel.append(makeBox({0.5f * s, 0.35f * s, 0.6f * s}, {0, h + 0.2f * s, -0.6f * s}));
    steel.append(makeBox({0.03f * s, 1.4f * s, 0.03f * s}, {0, h - 0.4f * s, 3.3f * s}));
    m.parts.push_back({"CraneSteel", steel.take("steel"), kCraneYellow, ""});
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
    case SceneryKind::Rock: m = rock(item.scale, item.variant); break;
    case SceneryKind::Cactus: m = cactus(item.scale, item.variant); break;
    case SceneryKind::Palm: m = palm(item.scale); break;
    case SceneryKind::Lighthouse: m = lighthouse(item.scale); break;
    case SceneryKind::Crane: m = crane(item.scale); break;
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
