#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/mesh.h"

namespace vexa {

template <class T> class Fields;

// Draws a rigid part of the scene (a car's body, one wheel) as one mesh per
// material instead of one per piece. When it wakes where a renderer draws, it
// merges every enabled MeshRenderer with a mesh on an active object of its
// subtree (itself included, subtrees with a MeshCombiner of their own left
// out) into one mesh per texture, lighting and quality level; those renderers
// are then marked merged and no longer draw on their own. Copies of the tree
// merge afresh when they wake. The pieces' colours go into the merged vertices, so
// pieces differing only in colour share a mesh; see-through pieces are
// merged only with pieces of the same alpha. The merged meshes follow this
// object, so the pieces must neither move against it nor change afterwards:
// give a piece that turns (a wheel) a combiner of its own.
class MeshCombiner : public Component {
public:
    static void reflect(Fields<MeshCombiner>& f);

    // One merged mesh and how it is drawn, in this object's space.
    struct Group {
        std::shared_ptr<const Mesh> mesh;
        Color color = Color::white(); // alpha of see-through pieces; the rgb is in the vertices
        std::string texture;
        bool lit = true;
        bool specular = true;
        int minQuality = 1;
        // Simpler versions the renderer draws where the group spans few pixels (null where they
        // would not halve the triangles): each piece with its rounded edges and corners turned
        // into a few facets, and each piece as its bounding box.
        std::shared_ptr<const Mesh> medium, coarse;
    };

    void awake() override;
    // Merges now, whether a renderer draws or not (code-built trees, tests);
    // pieces merged before are not merged again. While the combiner is
    // switched off, what it merged is not drawn.
    void combine();
    const std::vector<Group>& groups() const { return groups_; }

private:
    std::vector<Group> groups_;
};

} // namespace vexa
