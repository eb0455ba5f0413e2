#pragma once
#include "platform/track/track_layout.h"

namespace vexa {

// Geometry a layout must have to build a drivable track: distinct
// consecutive waypoints, a centre line that does not cross itself (seen from
// above), curves no tighter than half the road width, a grid that fits.
// Throws DataFileError naming the layout's file and the offending place.
void checkTrackGeometry(const TrackLayout& layout);

} // namespace vexa
