#pragma once
#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace vexa_game {

// The carousel list, {"tracks": ["Track01", ...]}: the raceable tracks in the order the
// track selection shows them. Throws DataFileError for anything else.
std::vector<std::string> readCarouselList(const nlohmann::json& j, const std::string& file);
// The list in assets/data/carousel.json.
std::vector<std::string> carouselTracks(const std::filesystem::path& assetsRoot);

} // namespace vexa_game
