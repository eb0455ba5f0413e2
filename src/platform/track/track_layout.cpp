/*
 * Reads a circuit description from JSON into a TrackLayout, keeping defaults for what is left out
 * and throwing at the first value that does not fit. loadTrackLayout() reads the file and passes
 * it to parseTrackLayout(), which walks the root object and hands nested objects to small readers.
 * Each of these wraps its object in a JsonFields, reads the fields and calls finish() to reject
 * unknown keys. Waypoints are read before widths and the grid before the AI zones, because the
 * later reads need the earlier counts. checkTrackGeometry() sees the layout once it is filled.
 */
#include "platform/track/track_layout.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "platform/assets/data_file_error.h"
#include "platform/track/json_fields.h"
#include "platform/track/track_layout_checks.h"

namespace vexa {

// Tests the distance alone; the range's side plays no part.
bool DistanceRange::contains(float distance, float routeLength) const {
    if (routeLength <= 0) return false;
    auto wrap = [&](float d) {
        // fmod keeps the sign of its argument: on a 100-unit route -10 stays -10 and is lifted to
        // 90.
        float w = std::fmod(d, routeLength);
        return w < 0 ? w + routeLength : w;
    };
    const float a = wrap(from), b = wrap(to), d = wrap(distance);
    // Both ends count as inside. When a lies after b the range crosses the start line: from 90 to
    // 10 on a 100-unit route holds 95 and 5 but not 50.
    return a <= b ? (d >= a && d <= b) : (d >= a || d <= b);
}

namespace {

using nlohmann::json;

TrackSide readSide(JsonFields& f) {
    const std::string side = f.text("side", "both");
    if (side == "both") return TrackSide::Both;
    if (side == "left") return TrackSide::Left;
    if (side == "right") return TrackSide::Right;
    // fail() never returns, so no value is needed after it.
    f.fail("side", "\"both\", \"left\" or \"right\", got \"" + side + "\"");
}

template <class Fn> void forEachItem(JsonFields& parent, std::string_view key, Fn&& fn) {
    const json* list = parent.find(key);
    // An absent list is the same as an empty one; a value that is not a list throws below.
    if (!list) return;
    const std::string base = parent.pointerTo(key);
    readArray(*list, parent.file(), base);
    // Items get their own pointer, such as "/respawn/boxes/2", so an error names the exact entry.
    for (size_t i = 0; i < list->size(); ++i) fn((*list)[i], base + "/" + std::to_string(i));
}

std::vector<DistanceRange> readRanges(JsonFields& parent, std::string_view key) {
    std::vector<DistanceRange> out;
    forEachItem(parent, key, [&](const json& item, const std::string& at) {
        JsonFields f(item, parent.file(), at);
        DistanceRange r;
        // from may be larger than to: contains() takes that as a range across the start line, so
        // the order is not checked here.
        r.from = readNumber(f.require("from"), f.file(), f.pointerTo("from"));
        r.to = readNumber(f.require("to"), f.file(), f.pointerTo("to"));
        r.side = readSide(f);
        f.finish();
        out.push_back(r);
    });
    return out;
}

Placement readPlacement(JsonFields& f) {
    Placement p;
    // Both keys are looked up before either is judged, so finish() knows both whichever one the
    // file uses.
    const json* position = f.find("position");
    const json* at = f.find("at");
    if (position && at) f.fail("position", "either \"at\" (along the route) or \"position\", not both");
    if (!position && !at) f.fail("at", "a distance along the route (\"at\") or an absolute \"position\"");
    if (position) {
        p.alongRoute = false;
        p.position = readVector3(*position, f.file(), f.pointerTo("position"));
        // Refused rather than ignored, since an absolute position has no road direction to be
        // beside.
        if (f.find("lateral")) f.fail("lateral", "no lateral offset with an absolute position");
    } else {
        // at cannot be null here: the two checks above leave exactly one of the pair.
        p.at = readNumber(*at, f.file(), f.pointerTo("at"));
        p.lateral = f.number("lateral", 0);
    }
    p.height = f.number("height", 0);
    p.yaw = f.number("yaw", 0);
    return p;
}

void readKerbs(JsonFields& root, KerbSettings& k) {
    const json* j = root.find("kerbs");
    if (!j) return;
    // The short form switches both sides at once and leaves width and ranges at their defaults.
    if (j->is_boolean()) {
        k.left = k.right = j->get<bool>();
        return;
    }
    // Checked ahead of the JsonFields constructor, whose own error would not mention that true or
    // false is accepted too.
    if (!j->is_object()) root.fail("kerbs", "an object or true/false, got " + describeJson(*j));
    JsonFields f(*j, root.file(), root.pointerTo("kerbs"));
    k.width = f.positive("width", k.width);
    k.left = f.flag("left", k.left);
    k.right = f.flag("right", k.right);
    k.ranges = readRanges(f, "ranges");
    f.finish();
}

void readWalls(JsonFields& root, WallSettings& w) {
    const json* j = root.find("walls");
    if (!j) return;
    if (j->is_boolean()) {
        w.left = w.right = j->get<bool>();
        return;
    }
    // As for kerbs, so that the error names both accepted forms.
    if (!j->is_object()) root.fail("walls", "an object or true/false, got " + describeJson(*j));
    JsonFields f(*j, root.file(), root.pointerTo("walls"));
    w.left = f.flag("left", w.left);
    w.right = f.flag("right", w.right);
    w.height = f.positive("height", w.height);
    // A wall may stand at offset 0, while its height and thickness have to be above 0.
    w.offset = f.nonNegative("offset", w.offset);
    w.thickness = f.positive("thickness", w.thickness);
    w.gaps = readRanges(f, "gaps");
    f.finish();
}

void readRespawn(JsonFields& root, RespawnSettings& r) {
    const json* j = root.find("respawn");
    if (!j) return;
    // There is no true/false short form here; anything but an object throws in this constructor.
    JsonFields f(*j, root.file(), root.pointerTo("respawn"));
    r.floor = f.flag("floor", r.floor);
    r.floorDepth = f.positive("floorDepth", r.floorDepth);
    forEachItem(f, "boxes", [&](const json& item, const std::string& at) {
        JsonFields b(item, f.file(), at);
        RespawnBox box;
        box.place = readPlacement(b);
        box.size = b.vector3("size", box.size);
        // vector3() limits only how large the components are, so signs and zeros are caught here.
        // The default size goes through the same test when the key is absent.
        if (!(box.size.x > 0 && box.size.y > 0 && box.size.z > 0)) b.fail("size", "a size above 0 on every axis");
        b.finish();
        r.boxes.push_back(box);
    });
    f.finish();
}

GridSettings readGrid(JsonFields& root) {
    GridSettings g;
    const json* j = root.find("grid");
    if (!j) return g;
    JsonFields f(*j, root.file(), root.pointerTo("grid"));
    // The time trial's car starts on slot 4, so every grid has at least four.
    g.count = f.integer("count", g.count, 4, 64);
    g.columns = f.integer("columns", g.columns, 1, 4);
    g.firstRow = f.nonNegative("firstRow", g.firstRow);
    g.rowSpacing = f.positive("rowSpacing", g.rowSpacing);
    f.finish();
    return g;
}

// A value for every car: a single one for all, or a list in roster order.
template <class T, class ReadOne>
std::vector<T> readPerCar(JsonFields& f, std::string_view key, T fallback, size_t cars, ReadOne&& readOne) {
    // Absent gives the fallback for every car, and a single value is repeated: 0.5 with 8 cars
    // becomes eight entries of 0.5. A list keeps its own length, so [1, 2] stays two entries and
    // the caller has to compare lengths.
    const json* j = f.find(key);
    if (!j) return std::vector<T>(cars, fallback);
    const std::string at = f.pointerTo(key);
    if (!j->is_array()) return std::vector<T>(cars, readOne(*j, at));
    std::vector<T> out;
    for (size_t i = 0; i < j->size(); ++i) out.push_back(readOne((*j)[i], at + "/" + std::to_string(i)));
    return out;
}

AiZoneSpec readAiZone(const json& item, const std::string& file, const std::string& at, size_t cars) {
    JsonFields f(item, file, at);
    AiZoneSpec z;
    z.at = readNumber(f.require("at"), file, f.pointerTo("at"));
    z.length = f.positive("length", z.length);
    z.targetOffsets = readPerCar<float>(f, "offset", 0.0f, cars, [&](const json& v, const std::string& p) {
        return readNumber(v, file, p);
    });
    // The length of this list sets how many cars the zone covers. With a grid of 8 and the key
    // left out it has 8 entries, so a list of 5 offsets is refused; with a list of 4 here, 5
    // offsets are enough.
    z.allowRandom = readPerCar<bool>(f, "allowRandom", true, cars, [&](const json& v, const std::string& p) {
        if (!v.is_boolean()) failJson(file, p, "true or false, got " + describeJson(v));
        return v.get<bool>();
    });
    z.successRates = readPerCar<int>(f, "chance", 100, cars, [&](const json& v, const std::string& p) {
        // The type test has to come first: converting 99.5 would cut it to 99 and let it through,
        // and converting a string would throw the library's own error without this pointer.
        if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 100)
            failJson(file, p, "a whole percentage from 0 to 100, got " + describeJson(v));
        return v.get<int>();
    });
    // The zone applies to the cars that have an allowRandom entry; the others must cover them.
    if (z.targetOffsets.size() < z.allowRandom.size())
        f.fail("offset", "an offset for each of the " + std::to_string(z.allowRandom.size()) + " cars");
    if (z.successRates.size() < z.allowRandom.size())
        f.fail("chance", "a chance for each of the " + std::to_string(z.allowRandom.size()) + " cars");
    f.finish();
    return z;
}

NitroSpec readNitro(const json& item, const std::string& file, const std::string& at) {
    JsonFields f(item, file, at);
    NitroSpec n;
    n.at = readNumber(f.require("at"), file, f.pointerTo("at"));
    n.lateral = f.number("lateral", 0);
    n.kind = f.integer("kind", 1, 1, 2);
    f.finish();
    return n;
}

SceneryItem readScenery(const json& item, const std::string& file, const std::string& at) {
    JsonFields f(item, file, at);
    SceneryItem s;
    // A new kind needs its name here and in the error text below, which is written out by hand.
    static const std::pair<const char*, SceneryKind> kKinds[] = {
        {"tree", SceneryKind::Tree},   {"barrier", SceneryKind::Barrier},       {"tyres", SceneryKind::TyreStack},
        {"grandstand", SceneryKind::Grandstand}, {"rock", SceneryKind::Rock},   {"cactus", SceneryKind::Cactus},
        {"palm", SceneryKind::Palm},   {"lighthouse", SceneryKind::Lighthouse}, {"crane", SceneryKind::Crane}};
    // A missing kind reads as an empty string, which matches no entry and so ends in the same
    // error as an unknown name.
    const std::string kind = f.text("kind", "");
    const auto* found = std::find_if(std::begin(kKinds), std::end(kKinds), [&](const auto& k) { return kind == k.first; });
    if (found == std::end(kKinds))
        f.fail("kind", "tree, barrier, tyres, grandstand, rock, cactus, palm, lighthouse or crane, got \"" + kind + "\"");
    // found may be dereferenced only after the check above, as it could be the table's end.
    s.kind = found->second;
    s.place = readPlacement(f);
    s.scale = f.positive("scale", s.scale);
    s.length = f.positive("length", s.length);
    s.solid = f.flag("solid", s.solid);
    s.variant = f.integer("variant", s.variant, 0, 3);
    s.minQuality = f.integer("minQuality", s.minQuality, 1, 3);
    f.finish();
    return s;
}

} // namespace

TrackLayout parseTrackLayout(const nlohmann::json& j, std::string fileName) {
    TrackLayout t;
    // Set before anything is read, because the errors below take the file name from t.
    t.file = std::move(fileName);
    // The root's pointer is empty, so its keys become "/name" and not "//name".
    JsonFields root(j, t.file, "");
    // The result is dropped on purpose: asking for the key is what makes finish() accept it.
    root.find("comment");  // free text for designers
    t.name = root.text("name", "");
    t.setting = root.text("setting", "");

    const json& points = readArray(root.require("waypoints"), t.file, "/waypoints");
    if (points.size() < 3)
        failJson(t.file, "/waypoints",
                 "at least 3 waypoints for a closed centre line, got " + std::to_string(points.size()));
    for (size_t i = 0; i < points.size(); ++i)
        t.waypoints.push_back(readVector3(points[i], t.file, "/waypoints/" + std::to_string(i)));

    t.roadWidth = root.positive("roadWidth", t.roadWidth);
    // Without this key the list stays empty, and TrackCentre then uses roadWidth at every
    // waypoint.
    if (const json* widths = root.find("widths")) {
        readArray(*widths, t.file, "/widths");
        // Widths are matched to waypoints by index, so the counts have to be equal.
        if (widths->size() != t.waypoints.size())
            failJson(t.file, "/widths",
                     "one width per waypoint (" + std::to_string(t.waypoints.size()) + "), got " +
                         std::to_string(widths->size()));
        for (size_t i = 0; i < widths->size(); ++i) {
            const std::string at = "/widths/" + std::to_string(i);
            const float w = readNumber((*widths)[i], t.file, at);
            if (!(w > 0)) failJson(t.file, at, "a width above 0, got " + (*widths)[i].dump());
            t.widths.push_back(w);
        }
    }
    readKerbs(root, t.kerbs);
    readWalls(root, t.walls);
    t.runoffWidth = root.nonNegative("runoffWidth", t.runoffWidth);
    t.bridges = readRanges(root, "bridges");
    // Bridges share the range reader, which accepts a side. Leaving it out or writing "both"
    // passes; one side alone is refused.
    for (size_t i = 0; i < t.bridges.size(); ++i)
        if (t.bridges[i].side != TrackSide::Both)
            failJson(t.file, "/bridges/" + std::to_string(i) + "/side", "no side: a bridge carries the whole road");
    forEachItem(root, "surfaces", [&](const json& item, const std::string& at) {
        JsonFields f(item, t.file, at);
        SurfaceStretch s;
        s.range.from = readNumber(f.require("from"), f.file(), f.pointerTo("from"));
        s.range.to = readNumber(f.require("to"), f.file(), f.pointerTo("to"));
        s.surface = f.text("surface", "");
        // A missing name and an empty one end up here alike. Whether the setting has a surface of
        // that name is not tested at this point.
        if (s.surface.empty()) f.fail("surface", "the name of one of the setting's road surfaces, such as \"dirt\"");
        f.finish();
        t.surfaces.push_back(std::move(s));
    });
    t.checkpointSpacing = root.positive("checkpointSpacing", t.checkpointSpacing);
    readRespawn(root, t.respawn);
    t.startLine = root.number("startLine", 0);
    t.grid = readGrid(root);
    // Taken after readGrid(), so it is the file's count or the default; it sets how often a single
    // AI zone value is repeated.
    const auto cars = static_cast<size_t>(t.grid.count);
    forEachItem(root, "aiZones", [&](const json& item, const std::string& at) {
        t.aiZones.push_back(readAiZone(item, t.file, at, cars));
    });
    forEachItem(root, "nitros", [&](const json& item, const std::string& at) {
        t.nitros.push_back(readNitro(item, t.file, at));
    });
    forEachItem(root, "scenery", [&](const json& item, const std::string& at) {
        t.scenery.push_back(readScenery(item, t.file, at));
    });
    // Has to follow the last read of root: a key looked up after this would already have been
    // rejected as unknown.
    root.finish();

    // Runs last because it is handed the whole layout, with all lists and settings in place.
    checkTrackGeometry(t);
    return t;
}

TrackLayout loadTrackLayout(const std::filesystem::path& path) {
    const std::string file = path.string();
    const json j = readJsonFile(path, file);
    try {
        return parseTrackLayout(j, file);
    } catch (const json::exception& e) {
        // Errors thrown by the JSON library itself do not carry the file's name, so they are
        // converted with it. A failure in readJsonFile() lies outside this try and passes through
        // unchanged.
        throw jsonLibraryFault(file, e);
    }
}

} // namespace vexa
