// The engine's own components, by the names scene files use.
#include "platform/assets/component_registry.h"
#include "platform/audio/audio_listener.h"
#include "platform/audio/audio_source.h"
#include "platform/render/mesh_renderer.h"

namespace vexa {

void registerPlatformComponents() {
    auto& r = ComponentRegistry::global();
    r.add<AudioSource>("AudioSource");
    r.add<AudioListener>("AudioListener");
    r.add<MeshFilter>("MeshFilter");
    r.add<MeshRenderer>("MeshRenderer");
}

} // namespace vexa
