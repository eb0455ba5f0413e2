#pragma once
#include <set>
#include <string>

#include "platform/track/track_layout.h"
#include "state/scene_names.h"
#include "race/track/track_setting.h"

namespace vexa {
class AssetStore;
class Engine;
class GameObject;
class Scene;
} // namespace vexa

namespace vexa_game {

using vexa::Engine;
using vexa::GameObject;
using vexa::Scene;
using vexa::TrackLayout;

struct BuildOptions {
    // Objects the scene already has: the builder leaves them (and what
    // would hang below them) out, so a scene can override any of them.
    std::set<std::string> skipNames;
    // False: the objects wait, callbacks and colliders unwoken, until the
    // caller runs engine.finishConstruction on the returned root.
    bool wake = true;
    // The world around the circuit: the sun, ground, hills, sea and the looks of road, kerbs and walls.
    TrackSetting setting;
};

inline constexpr float kLineTriggerLead = 0.75f;  // units past the route's zero, see buildTrack
inline constexpr float kTargetLookAhead = 1.45f;  // units, where route targets start

// Builds a track as ordinary scene objects under a root named "Track": the
// road ("Asphalt"), its kerbs ("Kerb") and the stretches of other surfaces the layout lays
// (tagged, and coloured for the minimap, as the setting says), each its own mesh collider,
// the run-off (the setting's tag), walls ("Wall", its layer), checkpoints "1", "2", ...
// ("Checkpoint"), respawn and AI zones ("RespawnZone", "TriggerAI"), nitro pickups ("Nitro1"/"Nitro2"),
// the start line trigger "StartLine_lapCounter" ("TriggerStart"), the grid
// "Start_Position_01"..., "Track_Path" with its WaypointCircuit starting at
// the line, the route targets "P1_Target"/"P1_Target_Part2"..., the empty
// "RespawnOrderList" and "Surface_Manager", and the scenery; beside it the
// setting's "Sun" (its SceneLighting), "Ground", "Hills" and, by the sea, "Water".
//
// Route distance 0 is the layout's start line. The line's trigger (and its
// paint) lie kLineTriggerLead further on: a car's route progress trails the
// car by about a frame of travel, and its lap must already be counted when
// the car touches the line.
GameObject& buildTrack(Engine& engine, Scene& scene, const TrackLayout& layout, const BuildOptions& options = {});

// Lets the store's scene files name a layout ("track": "tracks/x.json"), built by buildTrack
// without the objects the scene makes itself, in the setting the layout names.
void addTrackGenerator(vexa::AssetStore& assets);

} // namespace vexa_game
