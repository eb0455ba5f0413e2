#pragma once
// The one assembly of an engine from its standard modules. The window app,
// the race runner, the benchmarks and every test rig build their engine here,
// so a test runs the modules the game runs, in the order the game runs them.
#include <filesystem>
#include <memory>
#include <optional>

#include "platform/audio/audio_backend.h"
#include "platform/prefs/pref_store.h"

namespace vexa {

class AssetStore;
class AudioService;
class Engine;
class InputService;
class PhysicsWorld;
class PrefModule;
class QualitySettings;
class Renderer;
class UiSystem;
class RenderSurface;

struct StandardModuleOptions {
    std::optional<std::filesystem::path> assets;  // assets folder; none: no asset store
    PrefStore prefs;                              // in memory unless opened from a file
    std::unique_ptr<AudioBackend> audio;          // the null backend when empty
    RenderSurface* surface = nullptr;             // draw into it (the window); none: nothing is drawn
    int width = 1280;                             // UI reference size, pixels
    int height = 720;
    int quality = 0;                              // graphics quality 1-3; 0: see addStandardModules
};

// The standard options with an asset store reading `root`.
inline StandardModuleOptions withAssets(std::filesystem::path root) {
    StandardModuleOptions o;
    o.assets = std::move(root);
    return o;
}

// What was added, for callers that hold on to a module.
struct StandardModules {
    AssetStore* assets = nullptr;
    PrefModule* prefs = nullptr;
    InputService* input = nullptr;
    AudioService* audio = nullptr;
    QualitySettings* quality = nullptr;
    Renderer* renderer = nullptr;  // only with a window
    UiSystem* ui = nullptr;
    PhysicsWorld* physics = nullptr;
};

// Adds assets, preferences, input (stamped with the engine's frame clock),
// audio, graphics quality, the renderer, UI and physics to `engine`, in the
// order the frame calls them. With an asset store, scene files resolve layer
// names and templates through it. Without a quality asked for, a window
// starts at the highest level, or at the lowest on a software renderer,
// which says so in one line of the engine's log. Registers the engine's own component types
// (once per process). Throws what the renderer throws when the window cannot
// draw.
StandardModules addStandardModules(Engine& engine, StandardModuleOptions options = {});

} // namespace vexa
