/*
 * Turns trails, ground discs and particles into world-space triangle lists. The append functions
 * add to the caller's vector and keep what it holds, so many effects can share one draw. Trails
 * and discs are laid out around headings flattened onto the ground, while particles are spread
 * along the camera's axes.
 */
#include "platform/render/effect_geometry.h"

#include <algorithm>
#include <cmath>

#include "platform/core/mathf.h"
#include "platform/render/particle_system.h"
#include "platform/render/trail.h"

namespace vexa {

namespace {

// Corners go round the rim in order; the two triangles share the diagonal from a to c.
void quad(std::vector<EffectVertex>& out, const EffectVertex& a, const EffectVertex& b, const EffectVertex& c,
          const EffectVertex& d) {
    out.insert(out.end(), {a, b, c, a, c, d});
}

// A vertical vector has no heading left, so callers test the result against zero.
Vector3 flat(Vector3 v) {
    return Vector3{v.x, 0, v.z}.normalized();
}

} // namespace

void appendTrailStrip(std::vector<EffectVertex>& out, const Trail& trail) {
    const auto& p = trail.points;
    if (p.size() < 2) return;
    const float half = trail.width / 2;
    const Vector3 lift{0, trail.heightOffset, 0};
    Vector3 side = Vector3::right();
    std::vector<EffectVertex> edge; // left, right per point
    edge.reserve(p.size() * 2);
    for (size_t i = 0; i < p.size(); ++i) {
        // The direction runs from the previous point to the next, clamped at the ends: of three
        // points, the first uses p1 - p0, the middle p2 - p0 and the last p2 - p1.
        const Vector3 along = flat(p[std::min(i + 1, p.size() - 1)] - p[i == 0 ? 0 : i - 1]);
        if (along != Vector3::zero())
            side = cross(Vector3::up(), along); // keeps the last side on a standstill
        // v is the point's index, so the texture advances by one per point whatever the spacing.
        const float v = static_cast<float>(i);
        edge.push_back({p[i] - side * half + lift, trail.color, {0, v}});
        edge.push_back({p[i] + side * half + lift, trail.color, {1, v}});
    }
    for (size_t i = 0; i + 1 < p.size(); ++i)
        quad(out, edge[2 * i], edge[2 * i + 2], edge[2 * i + 3], edge[2 * i + 1]);
}

void appendBlobShadow(std::vector<EffectVertex>& out, const BlobShadowShape& s) {
    Vector3 f = flat(s.forward);
    if (f == Vector3::zero()) f = Vector3::forward();
    const Vector3 r = cross(Vector3::up(), f);
    const int n = std::max(s.segments, 3);
    const Color dark{0, 0, 0, std::clamp(s.opacity, 0.0f, 1.0f)};
    const Color rim = s.soft ? Color{0, 0, 0, 0} : dark;
    // Soft discs stay dark to an inner ring and fade over the outer part of the radius.
    const float innerScale = 0.65f;
    const Color inner = s.soft ? Color{0, 0, 0, dark.a * 0.85f} : dark;
    // k % n maps the last corner exactly onto the first, which closes the rim without a crack. The
    // size is a full width, hence the half: size 2 puts the rim at 1 and the inner ring at 0.65.
    auto ring = [&](int k, float scale) {
        const float a = 2 * mathf::kPi * static_cast<float>(k % n) / static_cast<float>(n);
        return s.centre + r * (std::cos(a) * s.size.x * 0.5f * scale) +
               f * (std::sin(a) * s.size.y * 0.5f * scale);
    };
    const EffectVertex centre{s.centre, dark, {0.5f, 0.5f}};
    for (int k = 0; k < n; ++k) {
        if (!s.soft) {
            out.insert(out.end(), {centre, {ring(k, 1), rim, {}}, {ring(k + 1, 1), rim, {}}});
            continue;
        }
        // A soft segment takes three triangles, one inside and two in the fading band, so 16
        // segments make 48 against 16 for a hard disc.
        const EffectVertex i0{ring(k, innerScale), inner, {}}, i1{ring(k + 1, innerScale), inner, {}};
        out.insert(out.end(), {centre, i0, i1});
        quad(out, i0, {ring(k, 1), rim, {}}, {ring(k + 1, 1), rim, {}}, i1);
    }
}

int discSegments(float radiusPixels, int most) {
    constexpr int kFewest = 8;
    // Written as a negation so that NaN also ends here. Far smaller radii would take acos below
    // -1.
    if (!(radiusPixels > 0.5f)) return std::max(std::min(kFewest, most), 3);
    // A rim of n corners strays radius * (1 - cos(pi / n)) from the circle.
    const float needed = std::ceil(mathf::kPi / std::acos(1 - 0.5f / radiusPixels));
    // Radius 100 gives pi / acos(0.995), about 31.4, so 32 corners. `most` outranks the minimum of
    // 8, but no result drops below the 3 a disc needs.
    return std::max(std::min(most, std::max(kFewest, static_cast<int>(needed))), 3);
}

void appendParticleQuads(std::vector<EffectVertex>& out, const ParticleSystem& ps, Vector3 right,
                         Vector3 up) {
    for (const Particle& p : ps.particles()) {
        // Age 1 of lifetime 4 gives t = 0.25, so sizes 2 to 4 give 2.5 and a half of 1.25.
        const float t = std::clamp(p.age / p.lifetime, 0.0f, 1.0f);
        const float half = mathf::lerp(ps.startSize, ps.endSize, t) / 2;
        const Color c = lerp(ps.startColor, ps.endColor, t);
        const Vector3 rx = right * half, uy = up * half;
        quad(out, {p.position - rx - uy, c, {0, 0}}, {p.position - rx + uy, c, {0, 1}},
             {p.position + rx + uy, c, {1, 1}}, {p.position + rx - uy, c, {1, 0}});
    }
}

} // namespace vexa
