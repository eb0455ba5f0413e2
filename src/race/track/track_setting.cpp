/*
 * Turns a setting's JSON into a TrackSetting, starting from the struct's defaults and overwriting
 * what the JSON gives. parseTrackSetting wraps the root in a JsonFields and passes it through the
 * section readers, which fill the one setting in place. Nested objects and list items get a
 * JsonFields of their own, carrying the file name and JSON pointer for messages, and finish runs
 * on it once its keys are read. Bad values end the parse with an exception, except a surface's
 * "mapColor", which becomes a warning.
 */
#include "race/track/track_setting.h"

#include <algorithm>

#include "platform/assets/data_file_error.h"
#include "platform/assets/json_read.h"
#include "platform/track/json_fields.h"

namespace vexa_game {

using namespace vexa;
using nlohmann::json;

namespace {

// A missing key gives the fallback; a present value must be a string that Color::fromHex accepts.
// fail throws, so the dereference at the end is reached with a colour in hand.
Color readColor(JsonFields& f, std::string_view key, Color fallback) {
    const json* j = f.find(key);
    if (!j) return fallback;
    const auto c = j->is_string() ? Color::fromHex(j->get<std::string>()) : std::nullopt;
    if (!c) f.fail(key, "a colour \"#RRGGBB\", got " + describeJson(*j));
    return *c;
}

// A missing key leaves out untouched, while an empty list is an error. Colours are appended in
// list order, and a bad third one is reported with a pointer ending in "/2".
void readColors(JsonFields& f, std::string_view key, std::vector<Color>& out) {
    const json* j = f.find(key);
    if (!j) return;
    const std::string at = f.pointerTo(key);
    readArray(*j, f.file(), at);
    if (j->empty()) f.fail(key, "at least one colour");
    for (size_t i = 0; i < j->size(); ++i) {
        const json& v = (*j)[i];
        const auto c = v.is_string() ? Color::fromHex(v.get<std::string>()) : std::nullopt;
        if (!c) failJson(f.file(), at + "/" + std::to_string(i), "a colour \"#RRGGBB\", got " + describeJson(v));
        out.push_back(*c);
    }
}

// Runs read on the object under key, when there is one.
template <class Fn> void withObject(JsonFields& parent, std::string_view key, Fn&& read) {
    const json* j = parent.find(key);
    if (!j) return;
    JsonFields f(*j, parent.file(), parent.pointerTo(key));
    read(f);
    f.finish();
}

// The look's current values are the fallbacks, so a "road" object giving just a colour keeps the
// "asphalt" texture.
void readLook(JsonFields& parent, std::string_view key, SurfaceLook& look) {
    withObject(parent, key, [&](JsonFields& f) {
        look.texture = f.text("texture", look.texture);
        look.color = readColor(f, "color", look.color);
    });
}

// Runs fn on a fresh reader for each element, in list order; a missing list means no calls. An
// exception from fn ends the loop at that element.
template <class Fn> void forEachItem(JsonFields& parent, std::string_view key, Fn&& fn) {
    const json* list = parent.find(key);
    if (!list) return;
    const std::string base = parent.pointerTo(key);
    readArray(*list, parent.file(), base);
    for (size_t i = 0; i < list->size(); ++i) {
        JsonFields f((*list)[i], parent.file(), base + "/" + std::to_string(i));
        fn(f);
        f.finish();
    }
}

void readSky(JsonFields& root, TrackSetting& s) {
    withObject(root, "sky", [&](JsonFields& f) { s.skyTop = readColor(f, "top", s.skyTop); });
    withObject(root, "fog", [&](JsonFields& f) {
        s.fogColor = readColor(f, "color", s.fogColor);
        s.fogStart = f.nonNegative("start", s.fogStart);
        s.fogEnd = f.positive("end", s.fogEnd);
        // Compares the values after defaults are filled in: giving "start" as 120 and no "end"
        // fails against the default end of 110. Equal distances fail too, so fogEnd - fogStart
        // stays above zero.
        if (s.fogEnd <= s.fogStart) f.fail("end", "a distance beyond \"start\"");
    });
    withObject(root, "sun", [&](JsonFields& f) {
        s.sunDirection = f.vector3("direction", s.sunDirection);
        // Zero is refused as well, so a level sun fails and the light has a downward part.
        if (s.sunDirection.y >= 0) f.fail("direction", "a direction pointing down (y below 0)");
        s.sunColor = readColor(f, "color", s.sunColor);
        s.skyAmbient = readColor(f, "skyAmbient", s.skyAmbient);
        s.groundAmbient = readColor(f, "groundAmbient", s.groundAmbient);
    });
}

void readGround(JsonFields& root, TrackSetting& s) {
    readLook(root, "ground", s.ground);
    withObject(root, "runoff", [&](JsonFields& f) {
        s.runoff.texture = f.text("texture", s.runoff.texture);
        s.runoff.color = readColor(f, "color", s.runoff.color);
        s.runoffTag = f.text("tag", s.runoffTag);
    });
    withObject(root, "hills", [&](JsonFields& f) {
        s.hills = readColor(f, "color", s.hills);
        s.hillShape = f.text("shape", s.hillShape);
        if (s.hillShape != "round" && s.hillShape != "mesa" && s.hillShape != "peak")
            f.fail("shape", "\"round\", \"mesa\" or \"peak\", got \"" + s.hillShape + "\"");
    });
    withObject(root, "water", [&](JsonFields& f) {
        // The object's presence switches the sea on: an empty "water" object is enough and keeps
        // the default margin of 14 and the default look.
        s.water = true;
        s.waterMargin = f.positive("margin", s.waterMargin);
        s.waterLook.texture = f.text("texture", s.waterLook.texture);
        s.waterLook.color = readColor(f, "color", s.waterLook.color);
    });
}

} // namespace

// Gives null when no surface has the name. The pointer aims into the surfaces vector, so it lasts
// until that vector changes or the setting is destroyed.
const RoadSurface* TrackSetting::surface(const std::string& surfaceName) const {
    for (const RoadSurface& r : surfaces)
        if (r.name == surfaceName) return &r;
    return nullptr;
}

// The parser accepts a kind listed twice, and the first entry wins here. The pointer is bound to
// the scenery vector as surface's is to its own.
const SceneryChoice* TrackSetting::sceneryChoice(const std::string& kind) const {
    for (const SceneryChoice& c : scenery)
        if (c.kind == kind) return &c;
    return nullptr;
}

TrackSetting parseTrackSetting(const json& j, std::string fileName) {
    TrackSetting s;
    // fileName is moved from here, so the reader below must take s.file and not the parameter.
    s.file = std::move(fileName);
    JsonFields root(j, s.file, "");
    // The value is dropped: a note under this key changes nothing in the setting.
    root.find("comment");
    s.name = root.text("name", s.name);
    readGround(root, s);
    readSky(root, s);
    readLook(root, "road", s.road);
    readLook(root, "kerbs", s.kerbs);
    readLook(root, "walls", s.walls);
    forEachItem(root, "surfaces", [&](JsonFields& f) {
        RoadSurface r;
        r.name = f.text("name", "");
        r.tag = f.text("tag", "");
        if (r.name.empty()) f.fail("name", "the name layouts use for this surface");
        if (r.tag.empty()) f.fail("tag", "the tag the grip table knows this surface by");
        // r is added to the list at the end of the callback, so this search sees the earlier
        // surfaces and r cannot clash with itself.
        if (s.surface(r.name)) f.fail("name", "a name not used by another surface, got \"" + r.name + "\"");
        r.look.texture = f.text("texture", "asphalt");
        r.look.color = readColor(f, "color", r.look.color);
        // Only the minimap shows it: a bad one leaves the stretch in the HUD's colour for its tag.
        if (f.find("mapColor")) {
            // The assignment happens after readColor returns, so a bad colour leaves mapColor
            // empty. The white fallback goes unused, as the key is known to exist.
            try {
                r.mapColor = readColor(f, "mapColor", Color::white());
            } catch (const DataFileError& e) {
                s.warnings.push_back(std::string(e.what()) + "; the minimap shows the stretch in the HUD's colour");
            }
        }
        s.surfaces.push_back(r);
    });
    forEachItem(root, "scenery", [&](JsonFields& f) {
        SceneryChoice c;
        c.kind = f.text("kind", "");
        static const std::vector<std::string> kKinds = {"pine", "broadleaf", "poplar", "snowpine",
                                                        "rock", "cactus",    "palm"};
        if (std::find(kKinds.begin(), kKinds.end(), c.kind) == kKinds.end())
            f.fail("kind", "one of pine, broadleaf, poplar, snowpine, rock, cactus, palm, got \"" + c.kind + "\"");
        c.density = f.nonNegative("density", c.density);
        readColors(f, "colors", c.colors);
        // An empty "colors" list has already failed in readColors, so an empty vector here means
        // the key was absent.
        if (!c.colors.empty() && c.kind != "rock") f.fail("colors", "no colours: only rocks take them");
        s.scenery.push_back(c);
    });
    root.finish();
    return s;
}

// The path's text names the file in messages and is kept in the setting. Exceptions of the JSON
// library raised while parsing are converted, so they too reach the caller with the file named.
TrackSetting loadTrackSetting(const std::filesystem::path& path) {
    const std::string file = path.string();
    const json j = readJsonFile(path, file);
    try {
        return parseTrackSetting(j, file);
    } catch (const json::exception& e) {
        throw jsonLibraryFault(file, e);
    }
}

} // namespace vexa_game
