#pragma once
#include <string>
#include <utility>
#include <vector>

#include "platform/core/color.h"
#include "platform/render/pixel_image.h"
#include "platform/track/track_layout.h"

namespace vexa {

// The colours of a top-down track map: the world's ground, the grass or sand beside the
// road, the road, its kerbs and walls, and the sea for circuits by the water.
struct TrackPictureLook {
    Color ground{0.36f, 0.55f, 0.3f};
    Color runoff{0.4f, 0.6f, 0.33f};
    Color road{0.3f, 0.31f, 0.33f};
    Color kerbA{0.85f, 0.16f, 0.13f};
    Color kerbB{0.95f, 0.95f, 0.95f};
    Color wall{0.8f, 0.8f, 0.78f};
    Color water{0.2f, 0.45f, 0.7f};
    // The road where the layout lays another surface, by the surface's name; one not named keeps `road`.
    std::vector<std::pair<std::string, Color>> surfaces;
    bool hasWater = false;
    float waterMargin = 14;  // units of land kept beyond the road's edge
    float lineAt = 0;        // route distance where the start/finish line is painted
};

// A top-down map of the layout's road on its ground colours, filling the picture with a
// small border, north (+z) up. The start/finish line is a black and white chequered band
// across the road. Opaque; the same layout gives the same picture on every run.
PixelImage drawTrackPicture(const TrackLayout& layout, const TrackPictureLook& look, int width, int height);

} // namespace vexa
