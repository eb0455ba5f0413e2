#pragma once
#include <memory>
#include <string>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/mesh.h"

namespace vexa {

template <class T> class Fields;

// Holds the geometry an object draws.
class MeshFilter : public Component {
public:
    std::shared_ptr<const Mesh> mesh;
};

// How the object's mesh is drawn. Textures are named procedural textures
// ("asphalt", "kerb", "grass", "start_line") or empty for plain colour.
class MeshRenderer : public Component {
public:
    static void reflect(Fields<MeshRenderer>& f);
    Color color = Color::white();
    std::string texture;
    bool lit = true;
    bool castShadows = true;
};

} // namespace vexa
