#pragma once
// Shader bodies (after the #version line), in the GLSL subset that 330 core
// and 300 es share.

namespace vexa::shaders {

extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// Put before kMeshFragment: lit meshes get the sun's highlights.
extern const char* const kSpecularDefine;
// Put before both mesh shaders: meshes are lit per vertex (by diffuse and ambient light), which
// leaves each pixel a texture fetch and the fog.
extern const char* const kVertexLightingDefine;
// Put before kMeshVertex: each instance of a draw takes its model and normal matrices from the
// vertex attributes at kInstanceModelAttribute on (a mat4, then a mat3) instead of the uniforms.
extern const char* const kInstancedDefine;
inline constexpr unsigned kInstanceModelAttribute = 4, kInstanceNormalAttribute = 8;
extern const char* const kEffectVertex;
extern const char* const kEffectFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;

} // namespace vexa::shaders
