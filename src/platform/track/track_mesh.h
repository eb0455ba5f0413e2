#pragma once
#include <string>
#include <vector>

#include "platform/core/mesh.h"
#include "platform/core/quaternion.h"
#include "platform/track/track_centre.h"

namespace vexa {

// One straight piece of wall: a box turned to run along the road.
struct WallBox {
    Vector3 centre;
    Quaternion rotation;
    Vector3 size;  // x thickness, y height, z length; units
    TrackSide side = TrackSide::Left;
};

// The stretches of one of the layout's other road surfaces, between the road's edges.
struct SurfaceRoad {
    std::string surface;  // as the layout names it
    Mesh mesh;
};

// Everything of a track that is made of triangles, in world coordinates.
struct TrackGeometry {
    Mesh road;       // asphalt between the edges
    std::vector<SurfaceRoad> surfaceRoads;  // one per surface the layout lays, in the order it first names them
    Mesh kerbs;      // strips beyond the edges
    Mesh surface;    // road of every surface and kerbs together: all that is drivable
    Mesh runoff;     // grass beyond the kerbs
    Mesh walls;      // the boxes below, for drawing
    Mesh startLine;  // painted strip across the road
    Mesh bridges;    // decks under the bridge stretches and the piers that carry them
    std::vector<WallBox> wallBoxes;
    Vector3 boundsMin, boundsMax;
    float lowestRoad = 0;  // y of the lowest centre-line point
};

// lineAt: route distance of the painted line.
TrackGeometry buildTrackGeometry(const TrackLayout& layout, const TrackCentre& centre, float lineAt);

} // namespace vexa
