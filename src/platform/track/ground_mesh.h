#pragma once
// The open ground a circuit stands on, without the parts its flat surfaces hide.
#include <vector>

#include "platform/core/mesh.h"
#include "platform/core/vector.h"

namespace vexa {

// A square `size` wide facing up at y = 0 of its own space, centred on `centre` (world x, z), with
// uvs in units as makePlane's. Left out is what lies under the triangles of `covers` (world
// coordinates) that are flat on the ground, no corner above `flatBelow` (world y), keeping `margin`
// of ground under their edges: with multisampling, a software rasteriser pays nearly as much for a
// hidden pixel as for a shown one. The ground is the squares of a quadtree, down to `finest` wide
// along the edges of the cut; each overlaps its neighbours by a hair, so no crack shows where a
// large one meets small ones (the overlap is the same plane, shaded alike).
Mesh makeGroundAround(float size, Vector2 centre, const std::vector<const Mesh*>& covers, float flatBelow,
                      float margin = 1, float finest = 3);

} // namespace vexa
