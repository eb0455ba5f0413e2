#pragma once
// Shapes for code-made art. The box, cylinder, cone and the mesh builder come
// from the track's primitives; the rest are here. All have normals and uvs;
// uvs run in units, so a texture repeats once per unit on every shape.
#include "platform/core/mesh.h"
#include "platform/track/primitives.h"

namespace vexa {

// Centred on the origin; segments around, rings from pole to pole.
Mesh makeSphere(float radius, int segments = 16, int rings = 8);
// The sphere's upper half, open below (rings from the pole to the rim): the top of a column of the
// same radius, whose inside would hide the lower half.
Mesh makeDome(float radius, int segments = 16, int rings = 4);
// A box with its edges and corners rounded by radius (clamped to half the
// smallest side), centred on centre; cornerSegments steps per quarter turn.
Mesh makeRoundedBox(Vector3 size, float radius, int cornerSegments = 3, Vector3 centre = {});
// A flat rectangle on y = 0 facing up, size.x along x and size.y along z.
Mesh makePlane(Vector2 size);

} // namespace vexa
