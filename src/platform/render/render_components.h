#pragma once

namespace vexa {

// Registers the render components that scene files name: "BlobShadow",
// "MeshCombiner", "ParticleSystem", "SceneLighting" and "Trail". Registering again is harmless.
void registerRenderComponents();

} // namespace vexa
