/*
 * Ties component classes to the text names used to find them and their fields. The reflect
 * functions pair a string with a member pointer, and registerRenderComponents puts the classes
 * into the global registry. Nothing here runs by itself at start-up, so registration needs an
 * explicit call.
 */
#include "platform/render/render_components.h"

#include "platform/assets/component_registry.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/mesh_combiner.h"
#include "platform/render/particle_system.h"
#include "platform/render/scene_lighting.h"
#include "platform/render/trail.h"

namespace vexa {

// The calls chain, each adding one name and member pair. The string is separate from the C++
// member, so renaming the member alone leaves the outside name unchanged.
void BlobShadow::reflect(Fields<BlobShadow>& f) {
    f("size", &BlobShadow::size)("opacity", &BlobShadow::opacity)("useRay", &BlobShadow::useRay)(
        "rayLength", &BlobShadow::rayLength)("groundHeight", &BlobShadow::groundHeight)(
        "fadeHeight", &BlobShadow::fadeHeight);
}

// No fields are offered by name.
void MeshCombiner::reflect(Fields<MeshCombiner>&) {}

void SceneLighting::reflect(Fields<SceneLighting>& f) {
    f("sunDirection", &SceneLighting::sunDirection)("sunColor", &SceneLighting::sunColor)(
        "skyAmbient", &SceneLighting::skyAmbient)("groundAmbient", &SceneLighting::groundAmbient)(
        "horizonColor", &SceneLighting::horizonColor)("fogStart", &SceneLighting::fogStart)(
        "fogEnd", &SceneLighting::fogEnd)("fog", &SceneLighting::fog)("skyColor", &SceneLighting::skyColor);
}

// Both colour and size have a start and an end entry, so a change to one name of a pair should
// keep the other in step.
void ParticleSystem::reflect(Fields<ParticleSystem>& f) {
    f("emissionRate", &ParticleSystem::emissionRate)("burst", &ParticleSystem::burst)(
        "lifetime", &ParticleSystem::lifetime)("startSize", &ParticleSystem::startSize)(
        "endSize", &ParticleSystem::endSize)("startColor", &ParticleSystem::startColor)(
        "endColor", &ParticleSystem::endColor)("velocity", &ParticleSystem::velocity)(
        "velocitySpread", &ParticleSystem::velocitySpread)("shapeRadius", &ParticleSystem::shapeRadius)(
        "gravity", &ParticleSystem::gravity)("drag", &ParticleSystem::drag)(
        "maxParticles", &ParticleSystem::maxParticles)("looping", &ParticleSystem::looping)(
        "duration", &ParticleSystem::duration)("playOnAwake", &ParticleSystem::playOnAwake)(
        "additive", &ParticleSystem::additive)("randomSeed", &ParticleSystem::randomSeed);
}

// The strings are independent of the class names: renaming a class in C++ need not change the name
// it is registered under.
void registerRenderComponents() {
    auto& r = ComponentRegistry::global();
    r.add<BlobShadow>("BlobShadow");
    r.add<MeshCombiner>("MeshCombiner");
    r.add<ParticleSystem>("ParticleSystem");
    r.add<SceneLighting>("SceneLighting");
    r.add<Trail>("Trail");
}

} // namespace vexa
