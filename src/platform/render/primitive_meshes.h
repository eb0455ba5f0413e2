#pragma once
// One Mesh per distinct code-made shape. Scene files give many objects the
// same primitive (four wheels, a row of cones); sharing the Mesh means one
// build and one upload, and the renderer sees one geometry.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/mesh.h"

namespace vexa {

// The shape named by key, built by build when nobody holds one of that key.
// The key must name the shape and every setting exactly ("sphere 1 10 6").
// A shape lives while anyone holds it; the registry keeps only weak links, and
// forgets a key when its shape goes.
std::shared_ptr<const Mesh> sharedPrimitive(const std::string& key, const std::function<Mesh()>& build);

// Shapes the registry knows: those someone holds.
size_t sharedPrimitiveCount();

} // namespace vexa
