#pragma once
#include <memory>
#include <string>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/mesh.h"

namespace vexa {

template <class T> class Fields;

// Holds the geometry an object draws. Scene files give it as a primitive,
// e.g. "mesh": {"primitive": "box", "size": [1, 0.5, 2]}; filters given the
// same shape share one Mesh. The renderer uploads each Mesh once, so change
// geometry by assigning a new Mesh, not by editing one.
class MeshFilter : public Component {
public:
    static void reflect(Fields<MeshFilter>& f);
    std::shared_ptr<const Mesh> mesh;
};

// How the object's mesh is drawn. Textures are named procedural textures
// ("asphalt", "kerb", "grass", "start_line", "wall") or empty for plain colour.
// A colour with alpha below 1 is drawn blended after the solid objects.
class MeshRenderer : public Component {
public:
    static void reflect(Fields<MeshRenderer>& f);
    Color color = Color::white();
    std::string texture;
    bool lit = true;
    // Sun highlights, where the quality level draws them. A matte surface (ground, sand, grass) goes
    // without and is lit per vertex, which is exact for a flat one and much cheaper per pixel.
    bool specular = true;
    bool castShadows = true;
    int minQuality = 1;   // lowest graphics quality level (1-3) that draws this (scenery detail)
    // Drawn within a MeshCombiner's merged mesh, not on its own; set by the combiner.
    bool merged = false;
};

} // namespace vexa
