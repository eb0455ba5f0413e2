/*
 * Turns the carousel JSON into three lists of equal length that share the track index.
 * readCarousel does the checking, with parallelList for the two optional lists, and the other
 * functions narrow its result to the track names. The first fault throws DataFileError with the
 * file and the JSON path of the spot. An empty "tracks" list is accepted and gives empty lists.
 */
#include "app/carousel_list.h"

#include <set>

#include <nlohmann/json.hpp>

#include "platform/assets/json_read.h"

namespace vexa_game {

namespace {

// A list beside "tracks" with one entry per track, each checked by ok.
template <class Ok>
void parallelList(const nlohmann::json& j, const std::string& file, const char* key, size_t count, const char* what,
                  Ok&& ok) {
    const auto list = j.find(key);
    // An absent list is no fault; readCarousel fills in the defaults.
    if (list == j.end()) return;
    const std::string at = std::string("/") + key;
    // The exact length lets readCarousel index the list by track later without a bounds check.
    if (!list->is_array() || list->size() != count)
        throw vexa::DataFileError(file, at, "a list of " + std::to_string(count) + " " + what + ", one per track");
    for (size_t i = 0; i < list->size(); ++i)
        if (!ok((*list)[i]))
            throw vexa::DataFileError(file, at + "/" + std::to_string(i),
                                      std::string(what) + ", got " + vexa::describeJson((*list)[i]));
}

} // namespace

CarouselList readCarousel(const nlohmann::json& j, const std::string& file) {
    if (!j.is_object()) throw vexa::DataFileError(file, "/", "an object with \"tracks\", got " + vexa::jsonKind(j));
    // Unknown keys are refused, so a misspelt optional key is reported instead of silently giving
    // the defaults.
    for (const auto& [key, value] : j.items())
        if (key != "tracks" && key != "description" && key != "names" && key != "unlocked")
            throw vexa::DataFileError(file, "/" + vexa::jsonPointerToken(key),
                                      "only \"tracks\", \"names\", \"unlocked\" and \"description\" (no key \"" +
                                          key + "\")");
    const auto tracks = j.find("tracks");
    if (tracks == j.end() || !tracks->is_array())
        throw vexa::DataFileError(file, "/tracks", "a list of track scene names");
    CarouselList out;
    std::set<std::string> seen;
    for (size_t i = 0; i < tracks->size(); ++i) {
        const nlohmann::json& t = (*tracks)[i];
        const std::string at = "/tracks/" + std::to_string(i);
        if (!t.is_string() || t.get_ref<const std::string&>().empty())
            throw vexa::DataFileError(file, at, "a track scene name, got " + vexa::describeJson(t));
        // insert reports false in second for a name already in the set, so the error points at the
        // repeat, not at the first entry.
        if (!seen.insert(t.get<std::string>()).second)
            throw vexa::DataFileError(file, at, "a track not listed before, got " + vexa::describeJson(t));
        out.tracks.push_back(t.get<std::string>());
    }
    // The optional lists can be checked only now, when the number of tracks is known.
    const size_t n = out.tracks.size();
    parallelList(j, file, "names", n, "display names", [](const nlohmann::json& v) { return v.is_string(); });
    parallelList(j, file, "unlocked", n, "true or false", [](const nlohmann::json& v) { return v.is_boolean(); });
    for (size_t i = 0; i < n; ++i) {
        // The contains test has to come first: operator[] on a const json object with a missing
        // key is undefined behaviour.
        out.names.push_back(j.contains("names") ? j["names"][i].get<std::string>() : out.tracks[i]);
        out.unlocked.push_back(j.contains("unlocked") && j["unlocked"][i].get<bool>());
    }
    return out;
}

std::vector<std::string> readCarouselList(const nlohmann::json& j, const std::string& file) {
    return readCarousel(j, file).tracks;
}

std::vector<std::string> carouselTracks(const std::filesystem::path& assetsRoot) {
    // The relative path serves both to open the file under the root and to name it in error
    // messages.
    const std::string file = "data/carousel.json";
    return readCarouselList(vexa::readJsonFile(assetsRoot / file, file), file);
}

} // namespace vexa_game
