#include "platform/render/sky_region.h"

#include <algorithm>
#include <cmath>

namespace vexa {

namespace {

// The sky shader's sun terms: glow = 0.12 s^12 and disc = 0.8 s^400 of the sun's colour, s the
// cosine of the angle to the sun.
constexpr float kGlowStrength = 0.12f, kGlowPower = 12, kDiscStrength = 0.8f, kDiscPower = 400;
constexpr float kHalfStep = 0.5f / 255;
constexpr float kHalfPi = 1.5707963f;

// The cosine of the angle from the sun beyond which a term stays under half a step.
float fadedCosine(float strength, float power, float sun) {
    return std::pow(std::min(kHalfStep / (strength * sun), 1.0f), 1 / power);
}

} // namespace

float skyLowestElevation(Vector3 toSun, Color sunColor) {
    const float sun = std::max({sunColor.r, sunColor.g, sunColor.b, 0.0f});
    if (sun <= 0) return 0;
    const float cosine = std::min(fadedCosine(kGlowStrength, kGlowPower, sun),
                                  fadedCosine(kDiscStrength, kDiscPower, sun));
    const float reach = std::acos(std::clamp(cosine, -1.0f, 1.0f)); // from the sun, where both have faded
    const float sunElevation = std::asin(std::clamp(toSun.normalized().y, -1.0f, 1.0f));
    return -std::clamp(reach - sunElevation, 0.0f, kHalfPi);
}

SkyPolygon skyPolygon(const Matrix4x4& viewProjection, Vector3 eye, float minElevation) {
    // The far plane's points are affine in the screen position (their w is the same all over), so
    // a ray's height is too, and "height >= sin(minElevation) * the longest corner ray" (true of
    // every ray rising to minElevation) is a half-plane of the screen: the rectangle is clipped by it.
    const Matrix4x4 inverse = viewProjection.inverse();
    const float ndc[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    SkyVertex rect[4];
    float longest = 0;
    for (int i = 0; i < 4; ++i) {
        const Vector4 far = inverse * Vector4(ndc[i][0], ndc[i][1], 1, 1);
        const float w = far.w != 0 ? far.w : 1;
        rect[i] = {ndc[i][0], ndc[i][1], Vector3{far.x / w, far.y / w, far.z / w} - eye};
        longest = std::max(longest, rect[i].ray.magnitude());
    }
    const float floor = std::sin(std::min(minElevation, 0.0f)) * longest;
    SkyPolygon out;
    for (int i = 0; i < 4; ++i) {
        const SkyVertex& a = rect[i];
        const SkyVertex& b = rect[(i + 1) % 4];
        const float va = a.ray.y - floor, vb = b.ray.y - floor;
        if (va >= 0) out.corners[out.count++] = a;
        if ((va >= 0) != (vb >= 0)) {
            const float t = va / (va - vb);
            out.corners[out.count++] = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t,
                                        a.ray + (b.ray - a.ray) * t};
        }
    }
    if (out.count < 3) out.count = 0;
    return out;
}

} // namespace vexa
