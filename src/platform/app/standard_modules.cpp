/*
 * Fills an engine with its modules in a fixed order and returns plain pointers to them, while the
 * engine keeps ownership. Asset store and renderer are optional, and their pointers stay null when
 * left out. Links between modules are made once both ends exist: input reads the engine's clock,
 * the renderer asks physics for the ground height, and scene loading goes through the asset store.
 */
#include "platform/app/standard_modules.h"

#include <optional>

#include "platform/assets/asset_store.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/scene_file.h"
#include "platform/audio/audio_service.h"
#include "platform/core/engine.h"
#include "platform/input/input_service.h"
#include "platform/physics/layers.h"
#include "platform/physics/physics_world.h"
#include "platform/prefs/pref_module.h"
#include "platform/render/quality_settings.h"
#include "platform/render/renderer.h"
#include "platform/ui/ui_system.h"

namespace vexa {

namespace {

// Blob shadows land on the first collider below the caster that is not its own.
GroundProbe physicsGroundProbe(const PhysicsWorld& world) {
    // The world is captured by reference, so it has to outlive the returned probe.
    return [&world](const GameObject& caster, Vector3 origin, float maxDistance) -> std::optional<float> {
        constexpr float kAbove = 0.05f;  // a caster standing right on the ground still finds it
        const Vector3 from = origin + Vector3{0, kAbove, 0};
        // The ray is lengthened by the amount its start was raised, so its end does not move: from
        // height 1 with a maxDistance of 5 it runs from 1.05 down to -4. Returning the first match
        // relies on hits being listed nearest first.
        for (const RaycastHit& hit : world.raycastAll(from, Vector3::down(), maxDistance + kAbove)) {
            const Transform* t = hit.transform();
            if (t && t->isChildOf(caster.transform())) continue;
            return hit.point.y;
        }
        return std::nullopt;
    };
}

} // namespace

StandardModules addStandardModules(Engine& e, StandardModuleOptions options) {
    registerPlatformComponents();
    StandardModules m;
    if (options.assets) m.assets = &e.addModule(std::make_unique<AssetStore>(*options.assets));
    m.prefs = &e.addModule(std::make_unique<PrefModule>(std::move(options.prefs)));
    m.input = &e.addModule(std::make_unique<InputService>());
    // The lambda reads the time at each call, so a stamp carries the frame current at that moment.
    m.input->setClock([&e] { return FrameStamp{e.time().frameCount, e.time().unscaledTime}; });
    m.audio = &e.addModule(std::make_unique<AudioService>(std::move(options.audio)));
    m.quality = &e.addModule(std::make_unique<QualitySettings>());
    if (options.quality > 0) m.quality->setLevel(options.quality);
    if (options.surface) {
        m.renderer = &e.addModule(std::make_unique<Renderer>(*options.surface));
        // The level is settled again here because the choice depends on the GL renderer's name,
        // which is known only once the renderer exists.
        m.quality->setLevel(startQualityLevel(options.quality, m.renderer->glRenderer()));
        if (options.quality <= 0 && isSoftwareRenderer(m.renderer->glRenderer()))
            e.log().print("Graphics: " + m.renderer->glRenderer() +
                          " draws in software; starting at quality 1 (--quality or the settings raise it)");
    }
    m.ui = &e.addModule(std::make_unique<UiSystem>(options.width, options.height));
    m.physics = &e.addModule(std::make_unique<PhysicsWorld>());
    // Set down here because the probe needs the physics world, which is added after the renderer.
    if (m.renderer) m.renderer->setGroundProbe(physicsGroundProbe(*m.physics));
    if (m.assets) {
        m.assets->setLayerResolver([](std::string_view name) { return Layers::nameToLayer(name); });
        e.scenes().setPreparer(makeScenePreparer(*m.assets));
        e.scenes().setPrefetcher(makeScenePrefetcher(*m.assets));
    }
    return m;
}

} // namespace vexa
