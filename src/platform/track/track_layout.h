#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/vector.h"

namespace vexa {

// A track as designed: a closed centre line and what stands along it.
// Every "at", "from" and "to" is a distance along the route in units,
// counted from the start/finish line in driving direction (the route that
// races measure starts there); values past the length or below 0 wrap.
// Lateral offsets are units to the right of the centre line (negative: left).

enum class TrackSide { Both, Left, Right };

struct DistanceRange {
    float from = 0;  // units along the route
    float to = 0;    // may be below from: the range then runs across the line
    TrackSide side = TrackSide::Both;

    bool contains(float distance, float routeLength) const;
};

struct KerbSettings {
    float width = 0.25f;  // units beyond each road edge
    bool left = true;
    bool right = true;
    std::vector<DistanceRange> ranges;  // when given, kerbs lie only there
};

struct WallSettings {
    bool left = true;
    bool right = true;
    float height = 0.35f;     // units above the road
    float offset = 1.2f;      // units from the road edge to the wall's inner face
    float thickness = 0.2f;   // units
    std::vector<DistanceRange> gaps;  // no wall there
};

// Where a thing stands: along the route (at, lateral, height) or at an absolute position.
struct Placement {
    bool alongRoute = true;
    float at = 0;            // units along the route
    float lateral = 0;       // units right of the centre line
    float height = 0;        // units above the road
    Vector3 position;        // absolute, when not along the route
    float yaw = 0;           // degrees, added to the route's heading (or from +z when absolute)
};

struct RespawnBox {
    Placement place;
    Vector3 size{4, 1, 4};  // units; along the route x is across, z is along
};

struct RespawnSettings {
    bool floor = true;      // one big trigger below the whole track
    float floorDepth = 3;   // units below the lowest road point
    std::vector<RespawnBox> boxes;
};

// A zone that moves AI cars' steering targets; per-car lists are in roster order.
struct AiZoneSpec {
    float at = 0;                     // units along the route, centre of the zone
    float length = 1.5f;              // units along the route
    std::vector<float> targetOffsets; // units, sideways target offset per car
    std::vector<bool> allowRandom;    // per car
    std::vector<int> successRates;    // per car, percent
};

struct NitroSpec {
    float at = 0;       // units along the route
    float lateral = 0;  // units right of the centre line
    int kind = 1;       // 1 or 2
};

struct GridSettings {
    int count = 4;           // slots; slot 4 also starts a time trial's lone car
    int columns = 2;
    float firstRow = 0.6f;   // units from the line back to the front row
    float rowSpacing = 0.9f; // units between rows; columns are staggered within a row
};

// A stretch of road laid with another surface than the asphalt, named as the track's setting
// names its surfaces ("dirt", "snow"); the road's kerbs, walls and run-off stay as they are.
struct SurfaceStretch {
    DistanceRange range;  // along the route, across the whole road
    std::string surface;
};

enum class SceneryKind { Tree, Barrier, TyreStack, Grandstand, Rock, Cactus, Palm, Lighthouse, Crane };

struct SceneryItem {
    SceneryKind kind = SceneryKind::Tree;
    Placement place;
    float scale = 1;     // size factor
    float length = 4;    // units; barriers and grandstands run this long
    bool solid = false;  // cars hit it (the game gives it a collider)
    int variant = 0;     // trees: 0 pine, 1 broadleaf, 2 poplar, 3 snowy pine; rocks and cacti: 0-2
    int minQuality = 1;  // lowest graphics quality level (1-3) that shows it
};

struct TrackLayout {
    std::string name;
    std::string file;  // where it was read from, for messages
    std::string setting;  // data file of the world it stands in, or empty for the default one
    std::vector<Vector3> waypoints;  // closed centre line, y is the road height
    float roadWidth = 2.5f;          // units
    std::vector<float> widths;       // per waypoint, or empty for roadWidth everywhere
    KerbSettings kerbs;
    WallSettings walls;
    float runoffWidth = 2.5f;        // units of grass beyond each road edge
    // Stretches that cross over another part of the road: their run-off stops at the walls, a deck
    // and piers carry them, and the road below keeps clear of both.
    std::vector<DistanceRange> bridges;
    std::vector<SurfaceStretch> surfaces;  // where two overlap, the first one named lies there
    float checkpointSpacing = 8;     // units along the route between checkpoints
    RespawnSettings respawn;
    std::vector<AiZoneSpec> aiZones;
    std::vector<NitroSpec> nitros;
    float startLine = 0;             // units along the centre line from waypoint 0
    GridSettings grid;
    std::vector<SceneryItem> scenery;
};

// Throws DataFileError naming the file, the JSON pointer and what was expected.
TrackLayout parseTrackLayout(const nlohmann::json& j, std::string fileName);
TrackLayout loadTrackLayout(const std::filesystem::path& path);

} // namespace vexa
