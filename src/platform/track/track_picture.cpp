#include "platform/track/track_picture.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "platform/track/track_centre.h"

namespace vexa {

namespace {

constexpr int kSuper = 2;             // samples per picture pixel along each axis
constexpr float kStationSpacing = 0.3f;  // units between centre-line samples
constexpr float kBorder = 0.06f;      // share of the picture kept clear around the map
constexpr int kCoarse = 8;            // sample pixels per cell of the sea's coarse grid
constexpr float kLineHalfLength = 0.3f;  // units of the start band on each side of the line
constexpr float kLineMinSquare = 3;      // picture pixels: the squares stay visible on small maps

struct Station {
    float x, z;      // ground position
    float half;      // half the road width
    float distance;  // route distance from the line
};

std::vector<Station> stationsOf(const TrackCentre& centre) {
    std::vector<Station> out;
    const float length = centre.length();
    const int n = std::max(8, static_cast<int>(std::ceil(length / kStationSpacing)));
    out.reserve(static_cast<size_t>(n) + 1);
    for (int i = 0; i <= n; ++i) {
        const float d = length * static_cast<float>(i) / static_cast<float>(n);
        const TrackFrame f = centre.frameAt(d);
        out.push_back({f.position.x, f.position.z, 0.5f * f.width, d});
    }
    return out;
}

// Maps ground (x, z) to sample pixels, north up, the whole map centred.
struct Fit {
    float scale = 1;  // sample pixels per unit
    float minX = 0, maxZ = 0, offX = 0, offY = 0;
    float px(float x) const { return offX + (x - minX) * scale; }
    float py(float z) const { return offY + (maxZ - z) * scale; }
};

Fit fitMap(const std::vector<Station>& st, float reach, int w, int h) {
    float minX = std::numeric_limits<float>::max(), maxX = -minX, minZ = minX, maxZ = -minX;
    for (const Station& s : st) {
        minX = std::min(minX, s.x - s.half - reach);
        maxX = std::max(maxX, s.x + s.half + reach);
        minZ = std::min(minZ, s.z - s.half - reach);
        maxZ = std::max(maxZ, s.z + s.half + reach);
    }
    const float usableW = static_cast<float>(w) * (1 - 2 * kBorder), usableH = static_cast<float>(h) * (1 - 2 * kBorder);
    Fit f;
    f.scale = std::min(usableW / std::max(maxX - minX, 1e-3f), usableH / std::max(maxZ - minZ, 1e-3f));
    f.minX = minX;
    f.maxZ = maxZ;
    f.offX = (static_cast<float>(w) - (maxX - minX) * f.scale) / 2;
    f.offY = (static_cast<float>(h) - (maxZ - minZ) * f.scale) / 2;
    return f;
}

// Per sample: how far it lies outside the road's edge (units, negative on the road) and the
// route distance of the nearest centre-line point.
struct Field {
    int w = 0, h = 0;
    std::vector<float> edge;
    std::vector<float> along;
    Field(int w_, int h_)
        : w(w_), h(h_), edge(static_cast<size_t>(w_) * static_cast<size_t>(h_), std::numeric_limits<float>::max()),
          along(edge.size(), 0) {}
};

// Stamps every centre-line segment into the field within `reach` units beyond the road's edge.
void stampSegments(Field& field, const std::vector<Station>& st, const Fit& fit, float reach, float pixelScale) {
    const float s = fit.scale * pixelScale;
    for (size_t i = 0; i + 1 < st.size(); ++i) {
        const Station& a = st[i];
        const Station& b = st[i + 1];
        const float ax = fit.px(a.x) * pixelScale, ay = fit.py(a.z) * pixelScale;
        const float bx = fit.px(b.x) * pixelScale, by = fit.py(b.z) * pixelScale;
        const float r = (std::max(a.half, b.half) + reach) * s + 1;
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min(ax, bx) - r)));
        const int x1 = std::min(field.w - 1, static_cast<int>(std::ceil(std::max(ax, bx) + r)));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min(ay, by) - r)));
        const int y1 = std::min(field.h - 1, static_cast<int>(std::ceil(std::max(ay, by) + r)));
        const float dx = bx - ax, dy = by - ay;
        const float len2 = std::max(dx * dx + dy * dy, 1e-6f);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                const float qx = static_cast<float>(x) + 0.5f - ax, qy = static_cast<float>(y) + 0.5f - ay;
                const float t = std::clamp((qx * dx + qy * dy) / len2, 0.0f, 1.0f);
                const float ex = qx - dx * t, ey = qy - dy * t;
                const float dist = std::sqrt(ex * ex + ey * ey) / s;
                const float e = dist - (a.half + (b.half - a.half) * t);
                const size_t k = static_cast<size_t>(y) * static_cast<size_t>(field.w) + static_cast<size_t>(x);
                if (e < field.edge[k]) {
                    field.edge[k] = e;
                    field.along[k] = a.distance + (b.distance - a.distance) * t;
                }
            }
    }
}

// The coarse field between its cell centres, so the shore is smooth.
float seaEdge(const Field& sea, int sx, int sy) {
    const float fx = (static_cast<float>(sx) + 0.5f) / kCoarse - 0.5f, fy = (static_cast<float>(sy) + 0.5f) / kCoarse - 0.5f;
    const int x0 = std::clamp(static_cast<int>(std::floor(fx)), 0, sea.w - 1), y0 = std::clamp(static_cast<int>(std::floor(fy)), 0, sea.h - 1);
    const int x1 = std::min(x0 + 1, sea.w - 1), y1 = std::min(y0 + 1, sea.h - 1);
    const float tx = std::clamp(fx - static_cast<float>(x0), 0.0f, 1.0f), ty = std::clamp(fy - static_cast<float>(y0), 0.0f, 1.0f);
    const auto at = [&](int x, int y) {
        // Far from every road the field holds no distance; treat it as open sea.
        return std::min(sea.edge[static_cast<size_t>(y) * static_cast<size_t>(sea.w) + static_cast<size_t>(x)], 1e4f);
    };
    const float top = at(x0, y0) + (at(x1, y0) - at(x0, y0)) * tx;
    const float bottom = at(x0, y1) + (at(x1, y1) - at(x0, y1)) * tx;
    return top + (bottom - top) * ty;
}

// The road's colour at a route distance: a stretch's surface, or the asphalt.
Color roadColor(const TrackLayout& layout, const TrackPictureLook& look, float along, float length) {
    for (const SurfaceStretch& s : layout.surfaces) {
        if (!s.range.contains(along, length)) continue;
        for (const auto& [name, color] : look.surfaces)
            if (name == s.surface) return color;
        break;
    }
    return look.road;
}

} // namespace

PixelImage drawTrackPicture(const TrackLayout& layout, const TrackPictureLook& look, int width, int height) {
    PixelImage out(std::max(width, 1), std::max(height, 1));
    if (layout.waypoints.size() < 3) {
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x) out.set(x, y, look.ground);
        return out;
    }
    const TrackCentre centre(layout);
    const std::vector<Station> st = stationsOf(centre);
    const float length = centre.length();
    const float kerb = layout.kerbs.width;
    const bool walls = layout.walls.left || layout.walls.right;
    const float wallFrom = kerb + layout.walls.offset, wallTo = wallFrom + std::max(layout.walls.thickness, 0.25f);
    const float runoff = std::max(layout.runoffWidth, 0.0f);
    const float reach = std::max({wallTo, kerb + runoff, 0.5f}) + 0.5f;

    const int sw = out.width * kSuper, sh = out.height * kSuper;
    const Fit fit = fitMap(st, reach, sw, sh);
    Field field(sw, sh);
    stampSegments(field, st, fit, reach, 1);

    // The sea, on a coarse grid: land within waterMargin of the road.
    Field sea(sw / kCoarse + 1, sh / kCoarse + 1);
    if (look.hasWater) stampSegments(sea, st, fit, look.waterMargin, 1.0f / kCoarse);

    const float unitsPerSample = 1 / fit.scale;
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x) {
            Color sum{0, 0, 0, 0};
            for (int j = 0; j < kSuper; ++j)
                for (int i = 0; i < kSuper; ++i) {
                    const int sx = x * kSuper + i, sy = y * kSuper + j;
                    const size_t k = static_cast<size_t>(sy) * static_cast<size_t>(sw) + static_cast<size_t>(sx);
                    const float e = field.edge[k];
                    Color c = look.ground;
                    if (look.hasWater && seaEdge(sea, sx, sy) > look.waterMargin) c = look.water;
                    if (e <= 0) {
                        // The chequered start band: a few squares across the road.
                        float d = field.along[k] - look.lineAt;
                        if (d < -length / 2) d += length;
                        if (d > length / 2) d -= length;
                        const float band = std::max(kLineHalfLength, kLineMinSquare * kSuper * unitsPerSample);
                        if (std::fabs(d) <= band) {
                            const int across = static_cast<int>(std::floor((e + 8) / std::max(band, 0.05f)));
                            const int alongCell = d < 0 ? 0 : 1;
                            c = ((across + alongCell) % 2 == 0) ? Color::white() : Color{0.08f, 0.08f, 0.08f};
                        } else {
                            c = roadColor(layout, look, field.along[k], length);
                        }
                    } else if (kerb > 0 && e <= kerb) {
                        c = (static_cast<int>(std::floor(field.along[k] / 0.5f)) % 2 == 0) ? look.kerbA : look.kerbB;
                    } else if (walls && e >= wallFrom && e <= wallTo) {
                        c = look.wall;
                    } else if (e <= kerb + runoff) {
                        c = look.runoff;
                    }
                    sum += c;
                }
            Color avg = sum * (1.0f / (kSuper * kSuper));
            avg.a = 1;
            out.set(x, y, avg);
        }
    return out;
}

} // namespace vexa
