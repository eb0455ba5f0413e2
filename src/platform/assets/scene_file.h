#pragma once
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/scene_manager.h"

namespace vexa {

class AssetStore;
class Engine;
class GameObject;
class Scene;

// Scene files:
//   {"template": "scenes/x.json",            objects of another scene file first
//    "track": "tracks/y.json",               a track layout built before the objects, by the
//                                            store's scene generator for "track"
//    "objects": [ object, ... ],
//    "attach": {"Path": [component, ...], "tag:Tag": [...]},  components for objects made
//                                            elsewhere (the track's), every object of a tag
//    "set": {"Path/To/Object:Component.field": value, ...}}   per-scene values
// An object: {"name", "tag", "layer" (number or name), "active", "position", "rotation"
//   (Euler degrees), "scale", "components": [{"type": "Name", "enabled": true, field: value...}],
//   "children": [...]}, or {"prefab": "prefabs/z.json", "name"?, pose?, "set"?: {...}}.
// References to objects are paths of names from a root of the file. An instance's "set" keys
// are paths inside the instance ("" is its root), and its references look there first.
// "Object:Component.enabled" switches a component. Other files are named relative to the
// assets folder and never leave it. Fields are set once every object of the file exists;
// callbacks run once the whole file is built. A broken file leaves no objects behind.

// Builds a scene file's objects into the scene; callbacks run when it is complete.
void readSceneFile(AssetStore& assets, Scene& scene, std::string_view file);
// The same for a scene already parsed; fileName is what errors name.
void readSceneJson(AssetStore& assets, Scene& scene, const nlohmann::json& j, const std::string& fileName);
// Reads a prefab file (one object) into the store's dormant scene.
GameObject& readPrefabObject(AssetStore& assets, const nlohmann::json& j, const std::string& file);

// The build list: {"scenes": [{"name": "Boot", "file": "scenes/boot.json"}, ...]}.
std::vector<BuildEntry> loadBuildList(AssetStore& assets, std::string_view file = "build.json");
// Prepares build-list scenes from their files for the scene manager.
ScenePreparer makeScenePreparer(AssetStore& assets);
// Reads and parses a build-list scene's file and templates on a background load's worker, and
// runs the store's prefetch for the keys they name (a track's layout), for the preparer to find.
ScenePrefetcher makeScenePrefetcher(AssetStore& assets);

} // namespace vexa
