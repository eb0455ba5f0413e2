#pragma once
#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/mesh.h"
#include "platform/track/track_layout.h"

namespace vexa {

// One coloured piece of a scenery object, in the object's frame (standing on y = 0, running along z).
struct SceneryPart {
    std::string name;
    Mesh mesh;
    Color color = Color::white();
    std::string texture;
};

struct SceneryModel {
    std::string name;  // object name, e.g. "Tree"
    std::vector<SceneryPart> parts;
    Vector3 boundsMin, boundsMax;  // of all parts
};

SceneryModel makeSceneryModel(const SceneryItem& item);

// Small things that come by the hundred (trees, rocks, cacti, palms): a track merges them.
inline bool isLooseScenery(SceneryKind k) {
    return k == SceneryKind::Tree || k == SceneryKind::Rock || k == SceneryKind::Cactus || k == SceneryKind::Palm;
}

} // namespace vexa
