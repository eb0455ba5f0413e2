/*
 * Condenses the scene's lighting and quality level into a FrameLight, then sends it with a
 * camera's view; the GL calls write to the program in use, so callers bind it first.
 */
#include "platform/render/program_uniforms.h"

#include <algorithm>

#include "platform/render/quality_settings.h"
#include "platform/render/scene_lighting.h"

namespace vexa {

FrameLight frameLight(const SceneLighting& l, const QualityProfile& q) {
    FrameLight f;
    f.toSun = (-l.sunDirection).normalized();
    // A direction that normalises to zero would leave lit surfaces without sun, so straight up
    // stands in.
    if (f.toSun == Vector3::zero()) f.toSun = Vector3::up();
    f.sun = l.sunColor;
    f.skyAmbient = l.skyAmbient;
    f.sky = l.skyColor;
    f.groundAmbient = l.groundAmbient;
    f.horizon = l.horizonColor;
    f.fog = l.fog;
    f.fogEnd = std::max(l.fogEnd, 0.01f) * q.drawDistance;
    // fogEnd comes first because it bounds this clamp: fogStart 50 at draw distance 0.55 gives
    // 27.5.
    f.fogStart = std::clamp(l.fogStart * q.drawDistance, 0.0f, f.fogEnd);
    return f;
}

void uniform3(GLint location, Vector3 v) {
    glUniform3f(location, v.x, v.y, v.z);
}
void uniform3(GLint location, Color c) {
    glUniform3f(location, c.r, c.g, c.b);
}
void uniformMatrix(GLint location, const Matrix4x4& m) {
    glUniformMatrix4fv(location, 1, GL_FALSE, m.m);
}

void ViewUniforms::set(const Matrix4x4& vp, Vector3 camera, const FrameLight& l) const {
    uniformMatrix(viewProjection, vp);
    uniform3(cameraPosition, camera);
    uniform3(fogColor, l.horizon);
    // The fog's ramp from start to end as a scale and an offset of the distance; none without fog.
    const float scale = l.fog ? 1 / std::max(l.fogEnd - l.fogStart, 0.001f) : 0.0f;
    // From 20 to 120 the scale is 0.01 and the offset -0.2, so distance 70 gives 0.5.
    glUniform2f(fog, scale, -l.fogStart * scale);
}

} // namespace vexa
