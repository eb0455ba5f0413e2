#pragma once
// The renderer's frame light and the uniform locations of its programs, looked up once.
#include <epoxy/gl.h>

#include "platform/core/color.h"
#include "platform/core/matrix.h"
#include "platform/core/vector.h"
#include "platform/render/gl_program.h"

namespace vexa {

class SceneLighting;
struct QualityProfile;

// Lighting and fog of one frame, with the quality's draw distance applied.
struct FrameLight {
    Vector3 toSun;
    Color sun, skyAmbient, groundAmbient, horizon, sky;
    float fogStart = 0, fogEnd = 0;
    bool fog = true;
};

FrameLight frameLight(const SceneLighting& l, const QualityProfile& q);

void uniform3(GLint location, Vector3 v);
void uniform3(GLint location, Color c);
void uniformMatrix(GLint location, const Matrix4x4& m);

// Locations of the uniforms the mesh and effect programs share, per camera.
struct ViewUniforms {
    GLint viewProjection = -1, cameraPosition = -1, fogColor = -1, fog = -1;
    explicit ViewUniforms(const GlProgram& p)
        : viewProjection(p.uniform("uViewProjection")), cameraPosition(p.uniform("uCameraPosition")),
          fogColor(p.uniform("uFogColor")), fog(p.uniform("uFog")) {}
    void set(const Matrix4x4& vp, Vector3 camera, const FrameLight& l) const;
};

// Uniform locations, looked up once per program.
struct MeshUniforms {
    ViewUniforms view;
    GLint toSun, sunColor, skyAmbient, groundAmbient; // per camera
    GLint model, normal, color, textured, lit;        // per object
    explicit MeshUniforms(const GlProgram& p)
        : view(p), toSun(p.uniform("uToSun")), sunColor(p.uniform("uSunColor")),
          skyAmbient(p.uniform("uSkyAmbient")), groundAmbient(p.uniform("uGroundAmbient")),
          model(p.uniform("uModel")), normal(p.uniform("uNormalMatrix")), color(p.uniform("uColor")),
          textured(p.uniform("uTextured")), lit(p.uniform("uLit")) {}
};
struct EffectUniforms {
    ViewUniforms view;
    GLint textured, additive;
    explicit EffectUniforms(const GlProgram& p)
        : view(p), textured(p.uniform("uTextured")), additive(p.uniform("uAdditive")) {}
};
struct SkyUniforms {
    GLint zenith, horizon, toSun, sunColor;
    explicit SkyUniforms(const GlProgram& p)
        : zenith(p.uniform("uZenith")), horizon(p.uniform("uHorizon")), toSun(p.uniform("uToSun")),
          sunColor(p.uniform("uSunColor")) {}
};

} // namespace vexa
