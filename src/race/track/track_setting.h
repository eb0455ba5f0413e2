#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/color.h"
#include "platform/core/vector.h"
#include "state/scene_names.h"

namespace vexa_game {

using vexa::Color;
using vexa::Vector3;

// How one kind of surface looks: a procedural texture tinted by a colour.
struct SurfaceLook {
    std::string texture;
    Color color = Color::white();
};

// A road surface a layout can lay on stretches of road: its look and the tag
// the grip table knows it by.
struct RoadSurface {
    std::string name;  // what layouts call it, e.g. "dirt"
    std::string tag;   // the ground object's tag, e.g. "Dirt"
    SurfaceLook look;
    std::optional<Color> mapColor;  // on the race HUD's minimap; none: the HUD's colour for the tag
};

// One kind of scenery the layout tool scatters, with its share of the places.
struct SceneryChoice {
    std::string kind;
    float density = 1;
    std::vector<Color> colors;  // rocks: one per variant, in place of the desert's own
};

// The world a circuit stands in (meadow, desert, snow, coast): ground, sky,
// fog, sun, walls and kerbs, road surfaces and scenery. The defaults are the
// meadow, so a layout naming no setting looks as circuits always did.
struct TrackSetting {
    std::string name = "meadow";
    std::string file;  // where it was read from, for messages

    SurfaceLook ground{"grass", Color::white()};
    SurfaceLook runoff{"grass", Color::white()};
    std::string runoffTag{kTag_Grass};
    Color hills{0.37f, 0.54f, 0.35f};
    std::string hillShape = "round";  // "round" hills, "mesa" table rocks or "peak" mountains

    Color skyTop{0.45f, 0.62f, 0.85f};
    Color fogColor{0.8f, 0.86f, 0.92f};  // also the sky at the horizon
    float fogStart = 30;                 // units from the camera
    float fogEnd = 110;
    Vector3 sunDirection{-0.35f, -0.8f, 0.45f};  // the way the light travels
    Color sunColor{1.0f, 0.95f, 0.85f};
    Color skyAmbient{0.5f, 0.55f, 0.62f};
    Color groundAmbient{0.3f, 0.29f, 0.27f};

    SurfaceLook road{"asphalt", Color::white()};
    SurfaceLook kerbs{"kerb", Color::white()};
    SurfaceLook walls{"wall", Color::white()};
    std::vector<RoadSurface> surfaces;  // besides the asphalt

    bool water = false;       // sea beyond the land around the circuit
    float waterMargin = 14;   // units of land kept beyond the circuit's outline
    SurfaceLook waterLook{"water", Color::white()};

    std::vector<SceneryChoice> scenery;

    // Faults in values the race does without (a minimap colour), each naming the file, the place and
    // what was expected: the setting stands without the value, and the builder reports them.
    std::vector<std::string> warnings;

    const RoadSurface* surface(const std::string& name) const;
    const SceneryChoice* sceneryChoice(const std::string& kind) const;
};

// Throws DataFileError naming the file, the JSON pointer and what was expected.
TrackSetting parseTrackSetting(const nlohmann::json& j, std::string fileName);
TrackSetting loadTrackSetting(const std::filesystem::path& path);

} // namespace vexa_game
