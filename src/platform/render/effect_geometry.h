#pragma once
// Triangles for the see-through effects (trails, blob shadows, particles),
// built on the CPU every frame and drawn in one batch per kind.
#include <vector>

#include "platform/core/color.h"
#include "platform/core/vector.h"

namespace vexa {

class ParticleSystem;
class Trail;

struct EffectVertex {
    Vector3 position; // world
    Color color;
    Vector2 uv;
};

// A flat strip along the trail's points, raised by its heightOffset; nothing
// for fewer than two points.
void appendTrailStrip(std::vector<EffectVertex>& out, const Trail& trail);

struct BlobShadowShape {
    Vector3 centre;           // on the ground
    Vector3 forward{0, 0, 1}; // the object's heading; flattened onto the ground
    Vector2 size{0.5f, 0.5f}; // units across x and along forward
    float opacity = 0.5f;
    int segments = 16; // corners of the rim
    bool soft = true;  // alpha falls to 0 at the rim
};
void appendBlobShadow(std::vector<EffectVertex>& out, const BlobShadowShape& shape);
// The corners a disc needs to look round with a radius of this many pixels on screen (its rim
// within half a pixel of the circle), from 8 up to `most`.
int discSegments(float radiusPixels, int most);

// Quads facing the camera (right and up are the camera's world axes).
void appendParticleQuads(std::vector<EffectVertex>& out, const ParticleSystem& system, Vector3 cameraRight,
                         Vector3 cameraUp);

} // namespace vexa
