#include "platform/track/track_mesh.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/track/primitives.h"

namespace vexa {

namespace {

constexpr float kStationSpacing = 0.5f;   // units between cross-sections
constexpr float kRoadTextureLength = 2.5f; // units of road per texture repeat
constexpr float kKerbStripe = 0.6f;       // units per kerb texture repeat
constexpr float kFoldMargin = 0.85f;      // inner edges stop at this share of the curve radius
constexpr float kWallSink = 0.2f;         // units of wall below the road, so no gap shows
constexpr float kWallMaxPiece = 3;        // units, longest straight wall box
constexpr float kWallTolerance = 0.02f;   // units a wall box may stray from the wall line
constexpr float kDeckDepth = 0.35f;       // units of deck under a bridge's road
constexpr float kPierSize = 0.4f;         // units, a pier's square section
constexpr float kPierSpacing = 3;         // units along the bridge between piers
constexpr float kPierSink = 0.3f;         // units of pier below the lowest road
constexpr float kUnderpassRise = 1;       // units: road lower than a bridge by this much passes under it

struct Section {
    float distance;
    TrackFrame frame;
    float curvature;  // 1/units, positive turning right
};

// Signed turn per unit along the road, positive when the road bends right.
float curvatureAt(const TrackCentre& centre, float d) {
    constexpr float h = 0.5f;
    Vector3 a = centre.frameAt(d - h).forward, b = centre.frameAt(d + h).forward;
    a.y = b.y = 0;
    return signedAngle(a, b, Vector3::up()) * mathf::kDeg2Rad / (2 * h);
}

float sideSign(TrackSide s) { return s == TrackSide::Right ? 1.0f : -1.0f; }

bool sideMatches(TrackSide rangeSide, TrackSide side) { return rangeSide == TrackSide::Both || rangeSide == side; }

bool kerbAt(const TrackLayout& t, TrackSide side, float d, float length) {
    if (!(side == TrackSide::Left ? t.kerbs.left : t.kerbs.right)) return false;
    if (t.kerbs.ranges.empty()) return true;
    return std::any_of(t.kerbs.ranges.begin(), t.kerbs.ranges.end(),
                       [&](const DistanceRange& r) { return sideMatches(r.side, side) && r.contains(d, length); });
}

bool wallAt(const TrackLayout& t, TrackSide side, float d, float length) {
    if (!(side == TrackSide::Left ? t.walls.left : t.walls.right)) return false;
    return std::none_of(t.walls.gaps.begin(), t.walls.gaps.end(),
                        [&](const DistanceRange& r) { return sideMatches(r.side, side) && r.contains(d, length); });
}

// The largest offset towards the inside of a bend before the strip would fold over.
float foldLimit(const Section& s, TrackSide side) {
    const float k = s.curvature * sideSign(side);
    return k > 1e-4f ? kFoldMargin / k : std::numeric_limits<float>::max();
}

Vector3 offsetPoint(const Section& s, TrackSide side, float offset, float lift = 0) {
    return s.frame.position + s.frame.right * (sideSign(side) * offset) + s.frame.up * lift;
}

// A flat band between two offsets from the centre line over one interval, facing up.
void band(MeshBuilder& b, const Section& s0, const Section& s1, float from0, float to0, float from1, float to1,
          TrackSide side, float vScale, float lift = 0) {
    const Vector3 p[4] = {offsetPoint(s0, side, from0, lift), offsetPoint(s1, side, from1, lift),
                          offsetPoint(s1, side, to1, lift), offsetPoint(s0, side, to0, lift)};
    const Vector3 n[4] = {s0.frame.up, s1.frame.up, s1.frame.up, s0.frame.up};
    const Vector2 uv[4] = {{0, s0.distance / vScale}, {0, s1.distance / vScale}, {1, s1.distance / vScale},
                           {1, s0.distance / vScale}};
    uint32_t v[4];
    for (int i = 0; i < 4; ++i) v[i] = b.vertex(p[i], n[i], uv[i]);
    if (dot(cross(p[1] - p[0], p[2] - p[0]), s0.frame.up) >= 0) {
        b.triangle(v[0], v[1], v[2]);
        b.triangle(v[0], v[2], v[3]);
    } else {
        b.triangle(v[0], v[2], v[1]);
        b.triangle(v[0], v[3], v[2]);
    }
}

float pointToSegment(Vector3 p, Vector3 a, Vector3 b) {
    const Vector3 ab = b - a;
    const float len2 = ab.sqrMagnitude();
    const float f = len2 > 0 ? std::clamp(dot(p - a, ab) / len2, 0.0f, 1.0f) : 0;
    return (a + ab * f - p).magnitude();
}

void addWallBox(TrackGeometry& g, const WallSettings& w, TrackSide side, Vector3 a, Vector3 b) {
    const Vector3 along = b - a;
    const float len = along.magnitude();
    if (len < 1e-3f) return;
    WallBox box;
    box.side = side;
    box.rotation = Quaternion::lookRotation(along, Vector3::up());
    // Slightly longer than the piece so neighbours overlap at bends.
    box.size = {w.thickness, w.height + kWallSink, len + w.thickness * 0.5f};
    box.centre = (a + b) / 2 + box.rotation * Vector3{0, (w.height - kWallSink) / 2, 0};
    g.wallBoxes.push_back(box);
}

// Straight boxes along one side's wall line, as long as the line stays within tolerance.
void buildWallSide(TrackGeometry& g, const TrackLayout& t, const std::vector<Section>& sections, TrackSide side,
                   float length) {
    const size_t n = sections.size() - 1;  // intervals
    std::vector<Vector3> line(sections.size());
    for (size_t k = 0; k < sections.size(); ++k) {
        // Inside a tight bend the wall comes in rather than fold back across the road's far side.
        const float edge = sections[k].frame.width / 2;
        const float wanted = edge + t.walls.offset + t.walls.thickness / 2;
        const float closest = edge + t.kerbs.width + t.walls.thickness / 2;
        line[k] = offsetPoint(sections[k], side, std::min(wanted, std::max(foldLimit(sections[k], side), closest)));
    }
    std::vector<bool> present(n);
    for (size_t k = 0; k < n; ++k)
        present[k] = wallAt(t, side, (sections[k].distance + sections[k + 1].distance) / 2, length);

    size_t k = 0;
    while (k < n) {
        if (!present[k]) {
            ++k;
            continue;
        }
        size_t end = k;  // last point of this piece
        while (end < n && present[end]) {
            const size_t next = end + 1;
            const float chord = (line[next] - line[k]).magnitude();
            bool straight = chord <= kWallMaxPiece;
            for (size_t m = k + 1; straight && m < next; ++m)
                straight = pointToSegment(line[m], line[k], line[next]) <= kWallTolerance;
            if (!straight && end > k) break;
            end = next;
        }
        addWallBox(g, t.walls, side, line[k], line[end]);
        k = end;
    }
}

// Where the road is laid with another surface: the index into surfaceRoads, or -1 for asphalt.
int surfaceAt(const TrackLayout& t, const std::vector<SurfaceRoad>& roads, float d, float length) {
    for (const SurfaceStretch& s : t.surfaces) {
        if (!s.range.contains(d, length)) continue;
        const auto it = std::find_if(roads.begin(), roads.end(), [&](const SurfaceRoad& r) { return r.surface == s.surface; });
        return static_cast<int>(it - roads.begin());
    }
    return -1;
}

bool onBridge(const TrackLayout& t, float d, float length) {
    return std::any_of(t.bridges.begin(), t.bridges.end(), [&](const DistanceRange& r) { return r.contains(d, length); });
}

// Half the width a bridge's deck spans: the road, its run-off up to the walls and the walls.
float deckHalfWidth(const TrackLayout& t, const Section& s) {
    return s.frame.width / 2 + std::min(t.runoffWidth, t.walls.offset + t.walls.thickness);
}

// True when a pier standing at p would stand on or beside road passing under the bridge.
bool pierInTheWay(const TrackLayout& t, const std::vector<Section>& sections, Vector3 p, float deckY) {
    const float reach = t.kerbs.width + t.runoffWidth + kPierSize;
    return std::any_of(sections.begin(), sections.end(), [&](const Section& s) {
        if (s.frame.position.y > deckY - kUnderpassRise) return false;
        const Vector3 d = s.frame.position - p;
        return std::hypot(d.x, d.z) < s.frame.width / 2 + reach;
    });
}

// The decks under the bridge stretches and, along both edges, the piers down to below the lowest road.
Mesh buildBridges(const TrackLayout& t, const std::vector<Section>& sections, float length, float lowestRoad) {
    MeshBuilder b;
    float nextPier = 0;
    for (size_t k = 0; k + 1 < sections.size(); ++k) {
        const Section& s0 = sections[k];
        const Section& s1 = sections[k + 1];
        if (!onBridge(t, (s0.distance + s1.distance) / 2, length)) {
            nextPier = 0;
            continue;
        }
        const Vector3 along = s1.frame.position - s0.frame.position;
        const Quaternion rotation = Quaternion::lookRotation(along, Vector3::up());
        const float half = deckHalfWidth(t, s0);
        const Vector3 mid = (s0.frame.position + s1.frame.position) / 2 - Vector3::up() * (kDeckDepth / 2 + 0.01f);
        b.append(makeBox({2 * half, kDeckDepth, along.magnitude() + 0.05f}), mid, rotation);
        if (s0.distance < nextPier) continue;
        nextPier = s0.distance + kPierSpacing;
        const float top = s0.frame.position.y - kDeckDepth;
        const float bottom = lowestRoad - kPierSink;
        if (top - bottom < kUnderpassRise) continue;
        for (TrackSide side : {TrackSide::Left, TrackSide::Right}) {
            Vector3 at = offsetPoint(s0, side, half - kPierSize / 2);
            if (pierInTheWay(t, sections, at, s0.frame.position.y)) continue;
            at.y = (top + bottom) / 2;
            b.append(makeBox({kPierSize, top - bottom, kPierSize}), at, rotation);
        }
    }
    return b.take("bridges");
}

} // namespace

TrackGeometry buildTrackGeometry(const TrackLayout& t, const TrackCentre& centre, float lineAt) {
    TrackGeometry g;
    const float length = centre.length();
    std::vector<Section> sections;
    for (float d : centre.stations(kStationSpacing)) sections.push_back({d, centre.frameAt(d), curvatureAt(centre, d)});
    sections.push_back(sections.front());  // closes the loop
    sections.back().distance = length;

    for (const SurfaceStretch& s : t.surfaces)
        if (std::none_of(g.surfaceRoads.begin(), g.surfaceRoads.end(), [&](const SurfaceRoad& r) { return r.surface == s.surface; }))
            g.surfaceRoads.push_back({s.surface, {}});
    MeshBuilder road, kerbs, runoff;
    std::vector<MeshBuilder> otherRoads(g.surfaceRoads.size());
    for (size_t k = 0; k + 1 < sections.size(); ++k) {
        const Section& s0 = sections[k];
        const Section& s1 = sections[k + 1];
        const float h0 = s0.frame.width / 2, h1 = s1.frame.width / 2;
        const float mid = (s0.distance + s1.distance) / 2;
        // The road: from the left edge (as a negative right offset) to the right edge.
        const int other = surfaceAt(t, g.surfaceRoads, mid, length);
        band(other < 0 ? road : otherRoads[static_cast<size_t>(other)], s0, s1, -h0, h0, -h1, h1, TrackSide::Right,
             kRoadTextureLength);
        for (TrackSide side : {TrackSide::Left, TrackSide::Right}) {
            const bool kerb = kerbAt(t, side, mid, length) && t.kerbs.width > 0;
            const float kw = kerb ? t.kerbs.width : 0;
            if (kerb) band(kerbs, s0, s1, h0, h0 + kw, h1, h1 + kw, side, kKerbStripe);
            // On a bridge the run-off is the deck up to the walls.
            const bool bridge = onBridge(t, mid, length);
            const float out0 = std::min(bridge ? deckHalfWidth(t, s0) : h0 + t.runoffWidth, foldLimit(s0, side));
            const float out1 = std::min(bridge ? deckHalfWidth(t, s1) : h1 + t.runoffWidth, foldLimit(s1, side));
            if (out0 > h0 + kw + 0.01f && out1 > h1 + kw + 0.01f)
                band(runoff, s0, s1, h0 + kw, out0, h1 + kw, out1, side, kRoadTextureLength);
        }
    }
    g.road = road.take("road");
    g.kerbs = kerbs.take("kerbs");
    g.runoff = runoff.take("runoff");
    MeshBuilder surface;
    surface.append(g.road);
    for (size_t i = 0; i < g.surfaceRoads.size(); ++i) {
        g.surfaceRoads[i].mesh = otherRoads[i].take("road_" + g.surfaceRoads[i].surface);
        surface.append(g.surfaceRoads[i].mesh);
    }
    surface.append(g.kerbs);
    g.surface = surface.take("road_surface");

    for (TrackSide side : {TrackSide::Left, TrackSide::Right}) buildWallSide(g, t, sections, side, length);
    MeshBuilder walls;
    for (const WallBox& w : g.wallBoxes) walls.append(makeBox(w.size), w.centre, w.rotation);
    g.walls = walls.take("walls");

    // The painted line lies a hair above the road so it draws on top.
    const Section line{lineAt, centre.frameAt(lineAt), 0};
    const Section lineEnd{lineAt + 0.25f, centre.frameAt(lineAt + 0.25f), 0};
    MeshBuilder paint;
    band(paint, line, lineEnd, -line.frame.width / 2, line.frame.width / 2, -lineEnd.frame.width / 2,
         lineEnd.frame.width / 2, TrackSide::Right, 0.25f, 0.004f);
    g.startLine = paint.take("start_line");

    g.lowestRoad = std::numeric_limits<float>::max();
    for (const Section& s : sections) g.lowestRoad = std::min(g.lowestRoad, s.frame.position.y);
    if (!t.bridges.empty()) g.bridges = buildBridges(t, sections, length, g.lowestRoad);
    g.boundsMin = g.surface.boundsMin();
    g.boundsMax = g.surface.boundsMax();
    for (const Mesh* m : {&g.runoff, &g.walls}) {
        if (m->vertices.empty()) continue;
        g.boundsMin = min(g.boundsMin, m->boundsMin());
        g.boundsMax = max(g.boundsMax, m->boundsMax());
    }
    return g;
}

} // namespace vexa
