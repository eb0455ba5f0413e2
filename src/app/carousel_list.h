#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace vexa_game {

// The carousel: the raceable tracks in the order the track selection shows them, with
// their display names and whether each is unlocked from the start (the track list's
// UnlockOrLock). "names" and "unlocked" are optional lists of one entry per track; a
// missing name is the scene name, a missing flag false.
struct CarouselList {
    std::vector<std::string> tracks;
    std::vector<std::string> names;
    std::vector<bool> unlocked;
};
// {"tracks": ["Track01", ...], "names": [...], "unlocked": [...]}. Throws DataFileError for anything else.
CarouselList readCarousel(const nlohmann::json& j, const std::string& file);
// Its tracks only.
std::vector<std::string> readCarouselList(const nlohmann::json& j, const std::string& file);
// The list in assets/data/carousel.json.
std::vector<std::string> carouselTracks(const std::filesystem::path& assetsRoot);

} // namespace vexa_game
