/*
 * Builds the scene objects of a circuit from a layout and a setting. TrackAssembler works out the
 * road geometry once, hands it to the steps that need meshes or bounds, and places the rest by
 * distance along the centre line. Nearly everything hangs under one "Track" root, while sun,
 * ground, hills and water stand beside it. Objects are made through one gate that returns null for
 * names to be skipped, and each step must cope with that null. addTrackGenerator connects this to
 * scene loading: a prefetch reads the files early, and the generator takes that result or reads
 * them itself.
 */
#include "race/track/track_builder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "platform/assets/asset_store.h"
#include "platform/assets/data_file_error.h"
#include "platform/core/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/mesh_collider.h"
#include "platform/core/mathf.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitives.h"
#include "platform/render/scene_lighting.h"
#include "platform/route/waypoint_circuit.h"
#include "platform/track/ground_mesh.h"
#include "platform/track/primitives.h"
#include "platform/track/track_centre.h"
#include "platform/track/track_mesh.h"
#include "platform/track/track_scenery.h"
#include "race/track/minimap_color.h"
#include "race/track/track_zone.h"

namespace vexa_game {

using namespace vexa;

namespace {

constexpr std::string_view kUntagged = "Untagged";  // the engine's tag for none
constexpr float kPathSpacing = 2;        // units between the route's waypoints
constexpr float kTriggerHeight = 1.2f;   // units, height of zones across the road
constexpr float kLineDepth = 0.25f;      // units along the road
constexpr float kNitroSize = 0.3f;       // units, edge of a pickup's trigger box
constexpr float kRespawnMargin = 20;     // units the floor zone reaches past the track
constexpr float kGroundLevel = -0.06f;   // the ground plane, a little below the lowest road

// A pickup's look: a small glowing disc, kind 1 or 2.
SceneryPart nitroLook(int kind) {
    // Any kind other than 2 gets the amber glow, matching nitros(), which gives those the first
    // tag.
    const Color glow = kind == 2 ? Color{0.2f, 0.6f, 1.0f} : Color{1.0f, 0.75f, 0.1f};
    MeshBuilder b;
    b.append(makeCylinder(0.1f, 0.04f, 12), {0, 0.03f, 0});
    return {"Nitro", b.take("nitro"), glow, ""};
}

// Every surface a layout lays must be one its setting knows: the setting gives its look and tag.
void checkSurfaces(const TrackLayout& layout, const TrackSetting& setting) {
    // Called before build() makes its first object, so a bad layout throws without leaving half a
    // track in the scene. The path in the message counts from 0: the third stretch is reported as
    // /surfaces/2/surface.
    for (size_t i = 0; i < layout.surfaces.size(); ++i) {
        if (setting.surface(layout.surfaces[i].surface)) continue;
        std::string known;
        for (const RoadSurface& r : setting.surfaces) known += (known.empty() ? "\"" : ", \"") + r.name + "\"";
        throw DataFileError(layout.file, "/surfaces/" + std::to_string(i) + "/surface",
                            "a road surface of the setting " + setting.name + " (" +
                                (known.empty() ? std::string("it has none") : known) + "), got \"" +
                                layout.surfaces[i].surface + "\"");
    }
}

// Keeps references to the layout and options, so both must outlive it; buildTrack uses it as a
// temporary within one call. build() is the entry point and sets root_, which the steps use as
// parent.
class TrackAssembler {
public:
    TrackAssembler(Engine& engine, Scene& scene, const TrackLayout& layout, const BuildOptions& options)
        : engine_(engine), scene_(scene), layout_(layout), options_(options), centre_(layout) {}

    GameObject& build();

private:
    GameObject* object(std::string_view name, GameObject* parent, std::string_view tag = kUntagged);
    void place(GameObject& o, float at, float lateral = 0, float height = 0);
    BoxCollider& box(GameObject& o, Vector3 size, Vector3 centre, bool trigger);
    void draw(GameObject& o, const Mesh& mesh, std::string texture, Color color = Color::white(), bool lit = true,
              int minQuality = 1);
    float acrossWidth(float at) const;
    void ground(GameObject& o, const Mesh& mesh, const SurfaceLook& look);

    void surfaces(const TrackGeometry& g);
    void walls(const TrackGeometry& g);
    void checkpoints();
    void respawnZones(const TrackGeometry& g);
    void aiZones();
    void nitros();
    void startLine();
    void grid();
    void path();
    void targets();
    void scenery();
    void world(const TrackGeometry& g);
    void hills(GameObject& o, const TrackGeometry& g);
    void water(GameObject& o, const TrackGeometry& g);

    Engine& engine_;
    Scene& scene_;
    const TrackLayout& layout_;
    const BuildOptions& options_;
    TrackCentre centre_;
    GameObject* root_ = nullptr;
};

// A null parent gives a null child, so skipping a group also leaves out what would hang below it:
// with "Nitros" skipped, each pickup asked for under it comes back null. Names are compared at
// every depth, not just for groups. New objects stay under construction until finishConstruction
// runs on their root.
GameObject* TrackAssembler::object(std::string_view name, GameObject* parent, std::string_view tag) {
    if (!parent || options_.skipNames.count(std::string(name))) return nullptr;
    GameObject& o = engine_.createObjectUnderConstruction(std::string(name), scene_);
    o.transform().setParent(&parent->transform(), false);
    o.tag = tag;
    return &o;
}

// Positive lateral moves to the right of the driving direction. Height is added along the world's
// up, while the rotation follows the road's own slope and banking.
void TrackAssembler::place(GameObject& o, float at, float lateral, float height) {
    const TrackFrame f = centre_.frameAt(at);
    o.transform().setPositionAndRotation(f.position + f.right * lateral + Vector3::up() * height,
                                         Quaternion::lookRotation(f.forward, f.up));
}

// Size and centre are in the object's own space, so a box turns with the road once its object has
// been placed.
BoxCollider& TrackAssembler::box(GameObject& o, Vector3 size, Vector3 centre, bool trigger) {
    auto& c = o.addComponent<BoxCollider>();
    c.size = size;
    c.center = centre;
    c.isTrigger = trigger;
    return c;
}

// Leaves, bark, rock and cactus skin show no highlight, and the cheaper shading counts: woods and
// hills fill much of a desert or meadow picture.
void matte(GameObject& o) {
    // Has to come after draw(), which adds the renderer; without one this does nothing.
    if (auto* r = o.getComponent<MeshRenderer>()) r->specular = false;
}

// Copies the mesh into a shared one of its own, so the caller's geometry may go away afterwards.
// It adds a filter and a renderer, so call it once per object.
void TrackAssembler::draw(GameObject& o, const Mesh& mesh, std::string texture, Color color, bool lit, int minQuality) {
    o.addComponent<MeshFilter>().mesh = std::make_shared<const Mesh>(mesh);
    auto& r = o.addComponent<MeshRenderer>();
    r.texture = std::move(texture);
    r.color = color;
    r.lit = lit;
    r.minQuality = minQuality;
}

// Road and kerbs, edge to edge: what a zone laid across the road must span.
float TrackAssembler::acrossWidth(float at) const {
    // The extra 0.1 on each side lets a zone reach just past the kerbs: a road 8 wide with kerbs
    // of 0.5 gives 8 + 2 * 0.6 = 9.2.
    return centre_.widthAt(at) + 2 * (layout_.kerbs.width + 0.1f);
}

GameObject& TrackAssembler::build() {
    checkSurfaces(layout_, options_.setting);
    for (const std::string& w : options_.setting.warnings) engine_.log().warn(w);
    root_ = &engine_.createObjectUnderConstruction("Track", scene_);
    // The distance passed is the near edge of the start trigger, whose box startLine() centres on
    // kLineTriggerLead with a depth of kLineDepth.
    const TrackGeometry g = buildTrackGeometry(layout_, centre_, kLineTriggerLead - kLineDepth / 2);
    surfaces(g);
    walls(g);
    checkpoints();
    respawnZones(g);
    aiZones();
    nitros();
    startLine();
    grid();
    path();
    targets();
    scenery();
    object(kObject_RespawnOrderList, root_);  // filled by the race code
    object(kObject_Surface_Manager, root_);
    // Finishing the root comes after all its children exist. When wake is off, the track stays
    // under construction and the caller has to finish it.
    if (options_.wake) engine_.finishConstruction(*root_);
    world(g);
    return *root_;
}

// One piece of drivable ground: drawn, solid, and tagged for the grip table.
void TrackAssembler::ground(GameObject& o, const Mesh& mesh, const SurfaceLook& look) {
    // With no triangles to show, the object stays in the scene with its tag but gets neither
    // renderer nor collider.
    if (mesh.vertices.empty()) return;
    draw(o, mesh, look.texture, look.color);
    o.addComponent<MeshCollider>().setMesh(std::make_shared<const Mesh>(mesh));
}

void TrackAssembler::surfaces(const TrackGeometry& g) {
    // Kerbs, surface stretches, paint and bridges are children of the road, so skipping "Road"
    // drops them too. The run-off hangs under the root and is still built.
    if (GameObject* road = object("Road", root_, kTag_Asphalt)) {
        const TrackSetting& look = options_.setting;
        ground(*road, g.road, look.road);
        // Kerbs are ground of their own: they grip a little less than the road.
        if (GameObject* kerbs = object("Kerbs", road, kTag_Kerb)) ground(*kerbs, g.kerbs, look.kerbs);
        for (const SurfaceRoad& r : g.surfaceRoads) {
            const RoadSurface& surface = *look.surface(r.surface);  // checkSurfaces made sure
            GameObject* o = object("Road_" + r.surface, road, surface.tag);
            if (!o) continue;
            ground(*o, r.mesh, surface.look);
            // The component is added only where the setting names a map colour; its absence tells
            // the HUD to use its own colour for the ground's tag.
            if (surface.mapColor) o->addComponent<MinimapColor>().color = *surface.mapColor;
        }
        // Paint and bridges are drawn only. They get no collider, so what cars touch there is the
        // road mesh.
        if (GameObject* paint = object("Start_Line_Paint", road)) draw(*paint, g.startLine, "start_line");
        if (!g.bridges.vertices.empty())
            if (GameObject* bridges = object("Bridges", road)) draw(*bridges, g.bridges, look.walls.texture, look.walls.color);
    }
    // Leaving early is fine here because the run-off is the last thing this step builds.
    if (g.runoff.vertices.empty()) return;
    if (GameObject* grass = object("Runoff", root_, options_.setting.runoffTag)) {
        draw(*grass, g.runoff, options_.setting.runoff.texture, options_.setting.runoff.color);
        grass->getComponent<MeshRenderer>()->specular = false; // grass and sand are matte
        grass->addComponent<MeshCollider>().setMesh(std::make_shared<const Mesh>(g.runoff));
    }
}

void TrackAssembler::walls(const TrackGeometry& g) {
    // The look and the collision are separate: one mesh on the parent draws the whole wall, and
    // invisible boxes, one per piece, stop the cars.
    if (g.wallBoxes.empty()) return;
    GameObject* walls = object("Walls", root_, kTag_Wall);
    if (!walls) return;
    walls->setLayer(kLayer_Wall);
    draw(*walls, g.walls, options_.setting.walls.texture, options_.setting.walls.color);
    for (const WallBox& w : g.wallBoxes) {
        GameObject* piece = object(w.side == TrackSide::Left ? "Wall_Left" : "Wall_Right", walls, kTag_Wall);
        if (!piece) continue;
        // The layer is set on each piece as well, since it is the pieces that carry the colliders.
        piece->setLayer(kLayer_Wall);
        piece->transform().setPositionAndRotation(w.centre, w.rotation);
        box(*piece, w.size, {}, false);
    }
}

void TrackAssembler::checkpoints() {
    GameObject* group = object("Checkpoints", root_);
    const float length = centre_.length();
    // Spacing is a wish, and the count is rounded to fit the lap: 100 units at a spacing of 30
    // gives 3 checkpoints, at about 16.7, 50 and 83.3. Even a very short lap gets one.
    const int count = std::max(1, static_cast<int>(std::lround(length / layout_.checkpointSpacing)));
    // Mid-way between the even marks, so none sits on the start line.
    for (int i = 0; i < count; ++i) {
        // Numbered from 1 in driving order. A skipped checkpoint keeps its number, so the others
        // are not renamed.
        GameObject* cp = object(std::to_string(i + 1), group, kTag_Checkpoint);
        if (cp) place(*cp, length * (static_cast<float>(i) + 0.5f) / static_cast<float>(count));
    }
}

void TrackAssembler::respawnZones(const TrackGeometry& g) {
    GameObject* group = object("RespawnZones", root_);
    if (!group) return;
    const RespawnSettings& r = layout_.respawn;
    if (r.floor) {
        if (GameObject* floor = object(kTag_RespawnZone, group, kTag_RespawnZone)) {
            // The margin widens the floor on each side in x and z: a circuit 100 units wide gets a
            // floor 140 wide.
            const Vector3 lo = g.boundsMin - Vector3{kRespawnMargin, 0, kRespawnMargin};
            const Vector3 hi = g.boundsMax + Vector3{kRespawnMargin, 0, kRespawnMargin};
            constexpr float kThickness = 2;
            // Half the thickness is taken off as well, so that the top of the slab lies floorDepth
            // below the lowest road. With that road at 0 and a depth of 3, the centre is at -4 and
            // the top at -3.
            floor->transform().setPosition({(lo.x + hi.x) / 2, g.lowestRoad - r.floorDepth - kThickness / 2,
                                            (lo.z + hi.z) / 2});
            box(*floor, {hi.x - lo.x, kThickness, hi.z - lo.z}, {}, true);
        }
    }
    for (const RespawnBox& b : r.boxes) {
        GameObject* zone = object(kTag_RespawnZone, group, kTag_RespawnZone);
        if (!zone) continue;
        if (b.place.alongRoute) {
            place(*zone, b.place.at, b.place.lateral, b.place.height);
        } else {
            zone->transform().setPosition(b.place.position);
        }
        // The turn must follow the placing, because place() sets the whole rotation and would wipe
        // it out.
        zone->transform().rotate({0, b.place.yaw, 0});
        box(*zone, b.size, {}, true);
    }
}

void TrackAssembler::aiZones() {
    GameObject* group = object("AiZones", root_);
    int n = 0;
    for (const AiZoneSpec& z : layout_.aiZones) {
        // The number goes up before the object is asked for, so a skipped zone still uses its
        // number and names keep matching the layout's order.
        GameObject* zone = object(std::string(kTag_TriggerAI) + "_" + std::to_string(++n), group, kTag_TriggerAI);
        if (!zone) continue;
        place(*zone, z.at);
        // Raised by half its height, so the box stands on the road instead of being sunk halfway
        // into it.
        box(*zone, {acrossWidth(z.at), kTriggerHeight, z.length}, {0, kTriggerHeight / 2, 0}, true);
        auto& data = zone->addComponent<TrackZone>();
        data.at = centre_.curve().wrap(z.at);
        data.length = z.length;
        data.targetOffsets = z.targetOffsets;
        data.allowRandom = z.allowRandom;
        data.successRates = z.successRates;
    }
}

void TrackAssembler::nitros() {
    GameObject* group = object("Nitros", root_);
    for (const NitroSpec& spec : layout_.nitros) {
        const std::string_view name = spec.kind == 2 ? kTag_Nitro2 : kTag_Nitro1;
        GameObject* pickup = object(name, group, name);
        if (!pickup) continue;
        place(*pickup, spec.at, spec.lateral);
        // The trigger is a cube standing on the road, larger than the disc that is drawn, so a car
        // need not hit the disc exactly.
        box(*pickup, {kNitroSize, kNitroSize, kNitroSize}, {0, kNitroSize / 2, 0}, true);
        const SceneryPart look = nitroLook(spec.kind);
        // Drawn unlit, so the glow keeps its full colour whatever the sun does.
        draw(*pickup, look.mesh, look.texture, look.color, false);
    }
}

void TrackAssembler::startLine() {
    // TimeResult looks up its LapCounter through an object of this name, so the name is part of
    // the contract between the track and the race code.
    GameObject* line = object(kObject_StartLine_lapCounter, root_, kTag_TriggerStart);
    if (!line) return;
    place(*line, kLineTriggerLead);
    box(*line, {acrossWidth(kLineTriggerLead), kTriggerHeight, kLineDepth}, {0, kTriggerHeight / 2, 0}, true);
}

void TrackAssembler::grid() {
    GameObject* group = object("StartGrid", root_);
    const GridSettings& g = layout_.grid;
    // Each column starts a little further back than the one to its left, and the steps of one row
    // add up to the row spacing. The layout must give at least one column.
    const float stagger = g.rowSpacing / static_cast<float>(g.columns);
    for (int slot = 0; slot < g.count; ++slot) {
        GameObject* start = object(startPositionName(slot), group);
        if (!start) continue;
        const int row = slot / g.columns, column = slot % g.columns;
        // With 2 columns, a row spacing of 6 and firstRow 4, the stagger is 3. Slot 3 is row 1,
        // column 1 and stands 4 + 6 + 3 = 13 units before the line, at 187 on a lap of 200.
        const float back = g.firstRow + static_cast<float>(row) * g.rowSpacing + static_cast<float>(column) * stagger;
        const float at = centre_.length() - back;
        const float lane = centre_.widthAt(at) / static_cast<float>(g.columns);
        // Puts the car in the middle of its lane. On a road 8 wide with 2 columns a lane is 4, so
        // column 0 lands at -2, left of the centre line, and column 1 at +2.
        place(*start, at, (static_cast<float>(column) + 0.5f) * lane - centre_.widthAt(at) / 2);
    }
}

void TrackAssembler::path() {
    GameObject* trackPath = object(kObject_Track_Path, root_);
    if (!trackPath) return;
    const std::vector<float> stations = centre_.stations(kPathSpacing);
    for (size_t i = 0; i < stations.size(); ++i) {
        // Zero padding keeps the names in route order when sorted as text, up to Waypoint_999.
        GameObject* w = object(fmt::format("Waypoint_{:03}", i), trackPath);
        if (w) w->transform().setPosition(centre_.frameAt(stations[i]).position);
    }
    // Added after the loop, when the waypoints already hang below this object.
    trackPath->addComponent<WaypointCircuit>();
}

void TrackAssembler::targets() {
    GameObject* group = object("RouteTargets", root_);
    // One target per grid slot, numbered from 1 where the slots count from 0. They share one
    // starting point, kTargetLookAhead along the route.
    for (int player = 1; player <= layout_.grid.count; ++player) {
        GameObject* target = object(routeTargetName(player), group);
        if (!target) continue;
        place(*target, kTargetLookAhead);
        // The second part gets no pose of its own and so starts exactly where its target stands.
        object(routeTargetPart2Name(player), target);
    }
}

void TrackAssembler::scenery() {
    if (layout_.scenery.empty()) return;
    GameObject* group = object("Scenery", root_);
    // Loose trees, rocks, cacti and palms come by the hundred: they are merged into one mesh per
    // part (one colour each) and quality level, so a wood costs a few draws instead of one per tree.
    struct Wood {
        int minQuality;
        std::string name;
        Color color;
        MeshBuilder mesh;
    };
    std::vector<Wood> woods;
    // Finds the merged mesh for this quality and part name, or starts one in the colour of the
    // part that asked first. The reference is good only until the next call, since a new entry can
    // move the vector's contents; the loop below appends to it at once.
    const auto woodFor = [&](int minQuality, const SceneryPart& part) -> MeshBuilder& {
        for (Wood& w : woods)
            if (w.minQuality == minQuality && w.name == part.name) return w.mesh;
        woods.push_back({minQuality, part.name, part.color, {}});
        return woods.back().mesh;
    };
    // Items along the route take position and heading from the road; the others use their world
    // position as given. The item's yaw is applied on top in both cases.
    const auto pose = [&](const SceneryItem& item) {
        Vector3 position = item.place.position;
        Quaternion rotation;
        if (item.place.alongRoute) {
            const TrackFrame f = centre_.frameAt(item.place.at);
            position = f.position + f.right * item.place.lateral + Vector3::up() * item.place.height;
            // Scenery stands upright whatever the road's slope.
            rotation = Quaternion::lookRotation({f.forward.x, 0, f.forward.z});
        }
        return std::pair{position, rotation * Quaternion::euler(0, item.place.yaw, 0)};
    };
    // Null when the setting offers no rocks, and the models then keep their own colours. Otherwise
    // the variant wraps round the list: with 3 colours, variant 4 takes index 1.
    const SceneryChoice* rocks = options_.setting.sceneryChoice("rock");
    for (const SceneryItem& item : layout_.scenery) {
        SceneryModel model = makeSceneryModel(item);
        // Rocks take the setting's own stone: grey granite in the snow, red sandstone in the desert.
        if (item.kind == SceneryKind::Rock && rocks && !rocks->colors.empty())
            for (SceneryPart& part : model.parts)
                part.color = rocks->colors[static_cast<size_t>(item.variant) % rocks->colors.size()];
        const auto [position, rotation] = pose(item);
        // Only loose items without collision can be merged. A solid tree or rock needs an object
        // of its own to carry the box, the tag and the wall layer.
        if (isLooseScenery(item.kind) && !item.solid) {
            for (const SceneryPart& part : model.parts)
                woodFor(item.minQuality, part).append(part.mesh, position, rotation);
            continue;
        }
        // Solid scenery is tagged and layered as a wall, so the race code meets it as it meets the
        // track's own walls.
        GameObject* o = object(model.name, group, item.solid ? kTag_Wall : kUntagged);
        if (!o) continue;
        o->transform().setPosition(position);
        o->transform().setRotation(rotation);
        for (const SceneryPart& part : model.parts)
            if (GameObject* p = object(part.name, o)) {
                draw(*p, part.mesh, part.texture, part.color, true, item.minQuality);
                if (isLooseScenery(item.kind)) matte(*p);
            }
        if (item.solid) {
            o->setLayer(kLayer_Wall);
            // One box round the whole model: bounds from (-1, 0, -1) to (1, 4, 1) give size (2, 4,
            // 2) and centre (0, 2, 0).
            box(*o, model.boundsMax - model.boundsMin, (model.boundsMax + model.boundsMin) / 2, false);
        }
    }
    if (woods.empty()) return;
    GameObject* trees = object("Trees", group);
    if (!trees) return;
    for (Wood& w : woods)
        if (GameObject* o = object(w.name + "s_" + std::to_string(w.minQuality), trees)) {
            // Positions and rotations are already baked into the merged vertices, so these objects
            // need no pose. A part named "Tree" at quality 2 becomes "Trees_2".
            draw(*o, w.mesh.take(w.name), "", w.color, true, w.minQuality);
            matte(*o);
        }
}

// The world the circuit stands in, beside the "Track" root: objects the scene
// itself holds (a "Sun" of its own, say) are left out like the track's own.
void TrackAssembler::world(const TrackGeometry& g) {
    const TrackSetting& s = options_.setting;
    std::vector<GameObject*> made;
    // Makes an object without a parent and remembers it. These are not under root_, so the
    // finishConstruction call in build() does not reach them, and the loop at the end does it.
    const auto rootObject = [&](const std::string& name) -> GameObject* {
        if (options_.skipNames.count(name)) return nullptr;
        made.push_back(&engine_.createObjectUnderConstruction(name, scene_));
        return made.back();
    };
    if (GameObject* sun = rootObject("Sun")) {
        auto& l = sun->addComponent<SceneLighting>();
        l.sunDirection = s.sunDirection;
        l.sunColor = s.sunColor;
        l.skyAmbient = s.skyAmbient;
        l.groundAmbient = s.groundAmbient;
        // The sky's horizon takes the fog colour, so distant ground fades into the sky without a
        // visible edge.
        l.horizonColor = s.fogColor;
        l.fogStart = s.fogStart;
        l.fogEnd = s.fogEnd;
        l.skyColor = s.skyTop;
    }
    if (GameObject* ground = rootObject("Ground")) {
        constexpr float kGroundSize = 600;  // reaches past the fog from anywhere on a circuit
        // Centred on the circuit's bounds, so the plane reaches equally far past the track on
        // opposite sides. It is drawn only and has no collider.
        ground->transform().setPosition({(g.boundsMin.x + g.boundsMax.x) / 2, kGroundLevel,
                                         (g.boundsMin.z + g.boundsMax.z) / 2});
        // Without what the road, kerbs and run-off cover where they lie on it.
        const Vector2 middle{(g.boundsMin.x + g.boundsMax.x) / 2, (g.boundsMin.z + g.boundsMax.z) / 2};
        // The height limit is -0.06 + 0.4 = 0.34. Road lying lower than that has the ground cut
        // away beneath it, while road raised higher, as on a bridge, keeps ground below.
        draw(*ground, makeGroundAround(kGroundSize, middle, {&g.surface, &g.runoff}, kGroundLevel + 0.4f),
             s.ground.texture, s.ground.color);
        MeshRenderer& look = *ground->getComponent<MeshRenderer>();
        look.castShadows = false;
        look.specular = false; // and matte: it is most of the picture, so the cheaper shading counts
    }
    if (GameObject* h = rootObject("Hills")) hills(*h, g);
    if (GameObject* w = s.water ? rootObject("Water") : nullptr) water(*w, g);
    // Nothing here waits for the caller: no colliders, no callbacks of the race.
    for (GameObject* o : made) engine_.finishConstruction(*o);
}

// A ring of hills, mesas or peaks far out, merged into one mesh; they stand in the fog at
// the edge of sight and show from quality 2.
void TrackAssembler::hills(GameObject& o, const TrackGeometry& g) {
    const TrackSetting& s = options_.setting;
    const Vector3 centre{(g.boundsMin.x + g.boundsMax.x) / 2, 0, (g.boundsMin.z + g.boundsMax.z) / 2};
    // Half the longer side of the bounds, used for the whole ring: a circuit of 200 by 120 gives
    // 100, which puts the hills 160 to 185 units from its centre.
    const float reach = std::max(g.boundsMax.x - g.boundsMin.x, g.boundsMax.z - g.boundsMin.z) / 2;
    constexpr int kHills = 12;
    MeshBuilder b;
    for (int i = 0; i < kHills; ++i) {
        // Fixed jitter per hill, so every run draws the same skyline.
        const float j1 = std::fmod(static_cast<float>(i) * 0.618f, 1.0f), j2 = std::fmod(static_cast<float>(i) * 0.382f + 0.5f, 1.0f);
        // The hills are 30 degrees apart, and the jitter shifts each by less than 12. For hill 1,
        // j1 is 0.618 and j2 is 0.882, so it stands at about 37 degrees, at reach + 82, and
        // measures roughly 34 by 14 by 31 before the shape's own stretch.
        const float angle = (static_cast<float>(i) + 0.4f * j1) * 2 * mathf::kPi / kHills;
        const float radius = reach + 60 + 25 * j2;
        // Sunk by 1.5 so that the foot of a hill does not show above the ground plane.
        const Vector3 at = centre + Vector3{std::cos(angle) * radius, -1.5f, std::sin(angle) * radius};
        const Vector3 size{25 + 14 * j1, 6 + 9 * j2, 20 + 12 * j2};
        // Mesas and peaks are stretched in height by 1.3 and 2.6. Any other shape name falls
        // through to rounded hills.
        if (s.hillShape == "mesa")
            b.append(makeCylinder(1, 1, 8), at, Quaternion::euler(0, 40.0f * i, 0), {size.x, size.y * 1.3f, size.z});
        else if (s.hillShape == "peak")
            b.append(makeCone(1, 1, 7), at, Quaternion::euler(0, 30.0f * i, 0), {size.x, size.y * 2.6f, size.z});
        else
            b.append(makeSphere(1, 10, 6), at, {}, size);
    }
    draw(o, b.take("hills"), "", s.hills, true, 2);
    o.getComponent<MeshRenderer>()->castShadows = false;
    matte(o);
}

// Sea all round the land: four sheets framing the circuit's outline plus the setting's margin.
void TrackAssembler::water(GameObject& o, const TrackGeometry& g) {
    const TrackSetting& s = options_.setting;
    constexpr float kReach = 300;  // units past the land, beyond the fog
    const float x0 = g.boundsMin.x - s.waterMargin, x1 = g.boundsMax.x + s.waterMargin;
    const float z0 = g.boundsMin.z - s.waterMargin, z1 = g.boundsMax.z + s.waterMargin;
    // At -0.04 the water lies just above the ground plane, which spreads out beneath it, and so
    // hides it beyond the shore.
    const float y = kGroundLevel + 0.02f;
    MeshBuilder b;
    // Takes the low corner and then the high corner in x and z; swapped corners would give a
    // negative size.
    const auto sheet = [&](float ax, float az, float bx, float bz) {
        b.append(makePlane({bx - ax, bz - az}), {(ax + bx) / 2, y, (az + bz) / 2});
    };
    // The first two sheets span the full width and the last two fill only the gap between z0 and
    // z1, so no sheets overlap at the same height and flicker. With x bounds of 0 to 100 and a
    // margin of 20, this one runs from -320 to 420.
    sheet(x0 - kReach, z0 - kReach, x1 + kReach, z0);  // near side, full width
    sheet(x0 - kReach, z1, x1 + kReach, z1 + kReach);  // far side
    sheet(x0 - kReach, z0, x0, z1);
    sheet(x1, z0, x1 + kReach, z1);
    draw(o, b.take("water"), s.waterLook.texture, s.waterLook.color);
    o.getComponent<MeshRenderer>()->castShadows = false;
}

} // namespace

// The reference returned is to the "Track" root, which belongs to the scene. The assembler is gone
// by then, so layout and options are needed only during the call.
GameObject& buildTrack(Engine& engine, Scene& scene, const TrackLayout& layout, const BuildOptions& options) {
    return TrackAssembler(engine, scene, layout, options).build();
}

namespace {

// Layouts and settings a background load read ahead on its worker, taken once by the builder.
struct ReadAhead {
    std::mutex lock;
    std::map<std::string, std::pair<TrackLayout, TrackSetting>> tracks;
};

std::pair<TrackLayout, TrackSetting> readTrack(AssetStore& assets, const std::string& file) {
    // The layout has to be read first, as it names its setting. One that names none gets a default
    // TrackSetting.
    std::pair<TrackLayout, TrackSetting> t{loadTrackLayout(assets.resolve(file)), TrackSetting{}};
    if (!t.first.setting.empty()) t.second = loadTrackSetting(assets.resolve(t.first.setting));
    return t;
}

} // namespace

void addTrackGenerator(AssetStore& assets) {
    // Both callbacks share ownership, so the map lives as long as either of them. The store itself
    // is held by reference and must outlive them.
    auto ahead = std::make_shared<ReadAhead>();
    assets.addScenePrefetch("track", [&assets, ahead](const std::string& file) {
        // Files are read before the lock is taken, so a slow read does not hold up the generator.
        // Reading the same file ahead again replaces the earlier result.
        auto t = readTrack(assets, file);
        std::lock_guard<std::mutex> guard(ahead->lock);
        ahead->tracks.insert_or_assign(file, std::move(t));
    });
    assets.addSceneGenerator("track", [&assets, ahead](Scene& scene, const std::string& file,
                                                       const std::set<std::string>& skipNames) {
        std::optional<std::pair<TrackLayout, TrackSetting>> t;
        {
            std::lock_guard<std::mutex> guard(ahead->lock);
            if (auto it = ahead->tracks.find(file); it != ahead->tracks.end()) {
                // Moved out instead of copied, so the emptied entry must be erased and cannot be
                // served a second time.
                t = std::move(it->second);
                ahead->tracks.erase(it);
            }
            ahead->tracks.clear();  // nothing read ahead outlives the load that asked for it
        }
        // Reached when nothing was read ahead under this name; the files are then read here, with
        // the lock already released.
        if (!t) t = readTrack(assets, file);
        BuildOptions build;
        build.skipNames = skipNames;
        // Only the setting is moved out of the pair; the layout stays in t, which lives until
        // buildTrack has returned.
        build.setting = std::move(t->second);
        buildTrack(assets.engine(), scene, t->first, build);
    });
}

} // namespace vexa_game
