/*
 * Holds the GLSL bodies for meshes, effects and the sky as string constants, with shared fog and
 * light blocks pasted in by macros. Define lines put before a mesh body choose its variant through
 * the #ifdefs. The outputs of a vertex body must match the inputs of its fragment body, so the
 * vertex lighting define goes before both mesh bodies or neither. Attribute locations and uniform
 * names must also match the C++ side; GL silently ignores a value sent to location -1, so a
 * misspelt uniform can fail without an error.
 */
#include "platform/render/render_shaders.h"

// Fog shared by every shader that draws into the world. uFog holds the fog's ramp as a scale and an
// offset of the distance (both 0 without fog), so a pixel finds it with one multiply-add.
#define VEXA_FOG_GLSL                                                                                        \
    "uniform vec3 uFogColor;\n"                                                                              \
    "uniform vec2 uFog; // f = dist * x + y\n"                                                               \
    "float fogAmount(float dist) {\n"                                                                        \
    "    float f = clamp(dist * uFog.x + uFog.y, 0.0, 1.0);\n"                                               \
    "    return f * f * (3.0 - 2.0 * f);\n"                                                                  \
    "}\n"                                                                                                    \
    "vec3 applyFog(vec3 c, float dist) {\n"                                                                  \
    "    return mix(c, uFogColor, fogAmount(dist));\n"                                                       \
    "}\n"

// The scene's light, read where meshes are lit: per vertex or per pixel.
#define VEXA_LIGHT_GLSL                                                                                      \
    "uniform float uLit;\n"                                                                                  \
    "uniform vec3 uToSun;\n"                                                                                 \
    "uniform vec3 uSunColor;\n"                                                                              \
    "uniform vec3 uSkyAmbient;\n"                                                                            \
    "uniform vec3 uGroundAmbient;\n"                                                                         \
    "uniform vec3 uCameraPosition;\n"

namespace vexa::shaders {

// A mat4 attribute takes four locations, 4 to 7, which is why the mat3 starts at 8 and ends at 10.
// The two macros let one main serve both matrix sources. Ambient light blends by the normal's
// height: n.y of 1 gives the sky's, -1 the ground's and 0 half of each. The vector to the eye is
// passed on rather than its length, because a distance does not interpolate linearly across a
// triangle. Without vertex lighting the normal is left unnormalised here, as the fragment body
// normalises it after interpolation.
const char* const kMeshVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
#ifdef VEXA_INSTANCED
// One placement per instance: equal meshes drawn alike go out in one draw.
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;
#define uModel aModel
#define uNormalMatrix aNormalMatrix
#else
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
#endif
uniform mat4 uViewProjection;
#ifdef VEXA_VERTEX_LIGHTING
)" VEXA_LIGHT_GLSL R"(
out vec3 vLight;
out vec3 vToEye;
#else
out vec3 vWorld;
out vec3 vNormal;
#endif
out vec2 vUv;
flat out vec4 vColor; // one per triangle: merged pieces keep their exact colours
void main() {
    vec4 world = uModel * vec4(aPosition, 1.0);
#ifdef VEXA_VERTEX_LIGHTING
    vec3 n = normalize(uNormalMatrix * aNormal);
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, 0.5 + 0.5 * n.y);
    vLight = uLit > 0.5 ? ambient + uSunColor * max(dot(n, uToSun), 0.0) : vec3(1.0);
    vToEye = uCameraPosition - world.xyz;
#else
    vWorld = world.xyz;
    vNormal = uNormalMatrix * aNormal;
#endif
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// The newline ending these defines is required: a directive runs to the end of its line and would
// otherwise swallow the start of the body.
const char* const kSpecularDefine = "#define VEXA_SPECULAR\n";
const char* const kVertexLightingDefine = "#define VEXA_VERTEX_LIGHTING\n";
const char* const kInstancedDefine = "#define VEXA_INSTANCED\n";

// The specular define has an effect only without vertex lighting, since its block sits in the
// per-pixel branch. Multiplying the squared distance by the inverse root gives the distance: 25 *
// 0.2 = 5. The 1e-12 floor prevents a division by zero at the eye itself. The highlight is added
// after the base colour is multiplied in, so textures do not tint it; it peaks at 0.18 of the
// sun's colour and is down to about 0.006 at s = 0.9.
const char* const kMeshFragment = R"(
#ifdef VEXA_VERTEX_LIGHTING
in vec3 vLight;
in vec3 vToEye;
#else
in vec3 vWorld;
in vec3 vNormal;
)" VEXA_LIGHT_GLSL R"(
#endif
in vec2 vUv;
flat in vec4 vColor;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform float uTextured;
)" VEXA_FOG_GLSL R"(
layout(location = 0) out vec4 oColor;
void main() {
    vec4 base = uColor * vColor;
    if (uTextured > 0.5) base *= texture(uTexture, vUv);
#ifdef VEXA_VERTEX_LIGHTING
    oColor = vec4(applyFog(base.rgb * vLight, length(vToEye)), base.a);
#else
    // One square root for the eye's distance (the fog) and its direction (the highlight).
    vec3 toEye = uCameraPosition - vWorld;
    float eye2 = max(dot(toEye, toEye), 1e-12);
    float invEye = inversesqrt(eye2);
    vec3 c = base.rgb;
    if (uLit > 0.5) {
        vec3 n = normalize(vNormal);
        float diffuse = max(dot(n, uToSun), 0.0);
        vec3 ambient = mix(uGroundAmbient, uSkyAmbient, 0.5 + 0.5 * n.y);
        c = base.rgb * (ambient + uSunColor * diffuse);
#ifdef VEXA_SPECULAR
        // The highlight's 32nd power by squaring rather than pow.
        float s = max(dot(n, normalize(uToSun + toEye * invEye)), 0.0);
        float s4 = (s * s) * (s * s), s16 = (s4 * s4) * (s4 * s4);
        c += uSunColor * (s16 * s16 * 0.18);
#endif
    }
    oColor = vec4(applyFog(c, eye2 * invEye), base.a);
#endif
}
)";

// Positions arrive in world space, so there is no model matrix and differently placed effects can
// share a buffer and a draw.
const char* const kEffectVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
layout(location = 2) in vec2 aUv;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec4 vColor;
out vec2 vUv;
void main() {
    vWorld = aPosition;
    vColor = aColor;
    vUv = aUv;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The additive branch multiplies alpha into the colour because the renderer's one-plus-one
// blending does not read it. With alpha 0.5 and f at 0.25 the colour is scaled by 0.375; at full
// fog it adds black, which changes nothing. This fade is linear, while applyFog smooths the same
// 0.25 to about 0.16.
const char* const kEffectFragment = R"(
in vec3 vWorld;
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uTexture;
uniform float uTextured;
uniform float uAdditive;
uniform vec3 uCameraPosition;
)" VEXA_FOG_GLSL R"(
layout(location = 0) out vec4 oColor;
void main() {
    vec4 c = vColor;
    if (uTextured > 0.5) c *= texture(uTexture, vUv);
    float dist = length(uCameraPosition - vWorld);
    if (uAdditive > 0.5) {
        // Glow fades with the fog instead of turning fog-coloured.
        float f = clamp(dist * uFog.x + uFog.y, 0.0, 1.0);
        oColor = vec4(c.rgb * c.a * (1.0 - f), 1.0);
    } else {
        oColor = vec4(applyFog(c.rgb, dist), c.a);
    }
}
)";

// With w at 1, depth lands just short of the cleared value, so the less-or-equal test passes where
// nothing nearer was drawn. The ray stays unnormalised, since scaling it per corner would bend the
// directions in between.
const char* const kSkyVertex = R"(
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec3 aRay;
out vec3 vRay;
void main() {
    // The view ray to this corner's point on the far plane. That point's w is the same over the
    // whole screen, so the rays of the pixels between are found by plain interpolation.
    vRay = aRay;
    // Just inside the far plane (on it, a software rasteriser may clip the polygon away): behind
    // everything drawn within the camera's far clip.
    gl_Position = vec4(aCorner, 0.999999, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec3 vRay;
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uToSun;
uniform vec3 uSunColor;
layout(location = 0) out vec4 oColor;
void main() {
    vec3 dir = normalize(vRay);
    float up = clamp(dir.y, 0.0, 1.0);
    vec3 c = mix(uHorizon, uZenith, pow(up, 0.55));
    // The sun's glow (its 12th power) and disc (its 400th), by squaring rather than pow.
    float s = max(dot(dir, uToSun), 0.0);
    float s4 = (s * s) * (s * s), s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16, s64 = s32 * s32;
    float s128 = s64 * s64;
    c += uSunColor * (s128 * s128 * s128 * s16 * 0.8 + s8 * s4 * 0.12);
    oColor = vec4(c, 1.0);
}
)";

} // namespace vexa::shaders

#undef VEXA_FOG_GLSL
#undef VEXA_LIGHT_GLSL
