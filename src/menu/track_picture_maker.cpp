/*
 * Draws a map picture for a track scene and stores it among the UI's pictures under a name built
 * from the scene name. The scene's build-list entry leads to a scene file, that to a layout file,
 * and the layout to a setting whose textures are averaged into flat map colours. The setting's
 * name is recorded along the way, so trackSettingOf has an answer only once ensureTrackPicture has
 * got that far. A failure is stored too, as a one-pixel picture.
 */
#include "menu/track_picture_maker.h"

#include <map>
#include <mutex>

#include <nlohmann/json.hpp>

#include "platform/assets/asset_store.h"
#include "platform/assets/data_file_error.h"
#include "platform/core/engine.h"
#include "platform/render/procedural_textures.h"
#include "platform/ui/ui_system.h"
#include "race/track/track_builder.h"

namespace vexa_game {

namespace {

// The average colour of a procedural texture (white for an unknown one).
vexa::Color textureMean(const std::string& name) {
    static std::mutex lock;
    static std::map<std::string, vexa::Color> cache;
    // Held while the texture is made as well, so two threads asking for the same name do not both
    // do the work.
    std::lock_guard<std::mutex> guard(lock);
    if (auto it = cache.find(name); it != cache.end()) return it->second;
    vexa::Color mean = vexa::Color::white();
    if (auto tex = vexa::makeProceduralTexture(name); tex && !tex->empty()) {
        double r = 0, g = 0, b = 0;
        // The bound i + 3 leaves out an incomplete pixel at the end of the data.
        for (size_t i = 0; i + 3 < tex->rgba.size(); i += 4) {
            r += tex->rgba[i];
            g += tex->rgba[i + 1];
            b += tex->rgba[i + 2];
        }
        // Brings byte sums to the 0 to 1 range: two pixels with red 255 and 0 give 255 / 510 =
        // 0.5.
        const double n = 255.0 * static_cast<double>(tex->rgba.size() / 4);
        mean = {static_cast<float>(r / n), static_cast<float>(g / n), static_cast<float>(b / n), 1};
    }
    // The white fallback is cached too, so an unknown name is tried only once.
    cache.emplace(name, mean);
    return mean;
}

vexa::Color lookColor(const SurfaceLook& look) {
    vexa::Color c = textureMean(look.texture) * look.color;
    // The map is drawn opaque whatever alpha the tint has.
    c.a = 1;
    return c;
}

// The layout file a scene file builds, following its templates.
std::string layoutFileOf(vexa::AssetStore& assets, const std::string& sceneFile) {
    std::string file = sceneFile;
    // A file's own "track" wins over its template's. The limit of 16 files ends a chain of
    // templates that loops back on itself.
    for (int depth = 0; depth < 16 && !file.empty(); ++depth) {
        const nlohmann::json j = assets.readJson(file);
        if (auto t = j.find("track"); t != j.end() && t->is_string()) return t->get<std::string>();
        auto tpl = j.find("template");
        file = (tpl != j.end() && tpl->is_string()) ? tpl->get<std::string>() : std::string();
    }
    return {};
}

std::mutex settingsLock;
// The transparent comparison lets a string_view be looked up without building a string.
std::map<std::string, std::string, std::less<>> settingsOfScenes;

} // namespace

std::string trackSettingOf(std::string_view sceneName) {
    std::lock_guard<std::mutex> guard(settingsLock);
    auto it = settingsOfScenes.find(sceneName);
    // Returns a copy, since a reference could be used after the lock is released.
    return it == settingsOfScenes.end() ? std::string() : it->second;
}

std::string trackPictureName(std::string_view sceneName) { return "track_" + std::string(sceneName); }

vexa::TrackPictureLook trackPictureLook(const TrackSetting& setting) {
    vexa::TrackPictureLook look;
    look.ground = lookColor(setting.ground);
    look.runoff = lookColor(setting.runoff);
    look.road = lookColor(setting.road);
    for (const RoadSurface& r : setting.surfaces) look.surfaces.emplace_back(r.name, lookColor(r.look));
    look.wall = lookColor(setting.walls);
    look.water = lookColor(setting.waterLook);
    look.hasWater = setting.water;
    look.waterMargin = setting.waterMargin;
    look.lineAt = kLineTriggerLead;
    return look;
}

std::string ensureTrackPicture(vexa::Engine& engine, std::string_view sceneName) {
    auto* ui = engine.findModule<vexa::UiSystem>();
    auto* assets = engine.findModule<vexa::AssetStore>();
    const std::string name = trackPictureName(sceneName);
    if (!ui || !assets) return {};
    // A width of 1 marks an earlier failure, which is answered with an empty name and neither
    // retried nor logged again.
    if (const vexa::PixelImage* known = ui->pictures().find(name)) return known->width > 1 ? name : std::string();
    const int index = engine.scenes().buildIndexOf(sceneName);
    std::string problem;
    try {
        // A scene outside the build list has index -1, which must not reach the subscript.
        const std::string layoutFile =
            index < 0 ? std::string() : layoutFileOf(*assets, engine.scenes().buildList()[static_cast<size_t>(index)].path);
        if (index < 0) {
            problem = "it is not in the build list";
        } else if (layoutFile.empty()) {
            problem = "its scene builds no track";
        } else {
            const vexa::TrackLayout layout = vexa::loadTrackLayout(assets->resolve(layoutFile));
            TrackSetting setting;
            // A layout that names no setting is drawn with the default TrackSetting.
            if (!layout.setting.empty()) setting = loadTrackSetting(assets->resolve(layout.setting));
            {
                // The lock covers just the map write, leaving the slower drawing outside it.
                std::lock_guard<std::mutex> guard(settingsLock);
                settingsOfScenes[std::string(sceneName)] = setting.name;
            }
            ui->pictures().set(name, vexa::drawTrackPicture(layout, trackPictureLook(setting), kTrackPictureWidth,
                                                            kTrackPictureHeight));
            return name;
        }
    } catch (const vexa::DataFileError& e) {
        // Only data file errors become a warning; other exceptions pass to the caller.
        problem = e.what();
    }
    // Said once: the empty picture keeps the name from being tried again.
    engine.log().warn("No picture for track '" + std::string(sceneName) + "': " + problem);
    ui->pictures().set(name, vexa::PixelImage(1, 1));
    return {};
}

} // namespace vexa_game
