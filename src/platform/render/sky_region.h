#pragma once
// Where in a camera's picture the sky can show, so that the sky is drawn only there.
#include <array>

#include "platform/core/color.h"
#include "platform/core/matrix.h"
#include "platform/core/vector.h"

namespace vexa {

// A corner of the sky's polygon: its place in normalised device coordinates and the view ray
// from the camera to the far plane there (the rays of the pixels between are interpolated).
struct SkyVertex {
    float x = 0, y = 0;
    Vector3 ray;
};

// Up to five corners, counter-clockwise; count 0 when the sky cannot show at all.
struct SkyPolygon {
    std::array<SkyVertex, 5> corners{};
    int count = 0;
};

// The lowest elevation (radians, at most 0) of a view ray whose sky differs by half a step of 255 or
// more from the bare horizon colour: below the horizon only the sun's glow and disc tell the sky
// from it, and both fade with the angle to the sun. A camera's background can be cleared to the
// horizon colour and the sky drawn only down to this elevation.
float skyLowestElevation(Vector3 toSun, Color sunColor);

// The part of the screen (the rectangle from -1 to 1) holding every pixel whose view ray rises to
// minElevation or higher, for the view-projection of a camera at eye. A little more than that part
// may be in it, never less.
SkyPolygon skyPolygon(const Matrix4x4& viewProjection, Vector3 eye, float minElevation);

} // namespace vexa
