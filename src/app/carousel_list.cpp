#include "app/carousel_list.h"

#include <set>

#include <nlohmann/json.hpp>

#include "platform/assets/json_read.h"

namespace vexa_game {

std::vector<std::string> readCarouselList(const nlohmann::json& j, const std::string& file) {
    if (!j.is_object()) throw vexa::DataFileError(file, "/", "an object with \"tracks\", got " + vexa::jsonKind(j));
    for (const auto& [key, value] : j.items())
        if (key != "tracks" && key != "description")
            throw vexa::DataFileError(file, "/" + vexa::jsonPointerToken(key),
                                      "only \"tracks\" and \"description\" (no key \"" + key + "\")");
    const auto tracks = j.find("tracks");
    if (tracks == j.end() || !tracks->is_array())
        throw vexa::DataFileError(file, "/tracks", "a list of track scene names");
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (size_t i = 0; i < tracks->size(); ++i) {
        const nlohmann::json& t = (*tracks)[i];
        const std::string at = "/tracks/" + std::to_string(i);
        if (!t.is_string() || t.get_ref<const std::string&>().empty())
            throw vexa::DataFileError(file, at, "a track scene name, got " + vexa::describeJson(t));
        if (!seen.insert(t.get<std::string>()).second)
            throw vexa::DataFileError(file, at, "a track not listed before, got " + vexa::describeJson(t));
        out.push_back(t.get<std::string>());
    }
    return out;
}

std::vector<std::string> carouselTracks(const std::filesystem::path& assetsRoot) {
    const std::string file = "data/carousel.json";
    return readCarouselList(vexa::readJsonFile(assetsRoot / file, file), file);
}

} // namespace vexa_game
