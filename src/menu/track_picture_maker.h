#pragma once
// The track pictures of the carousel, the results board and the championship preview: a
// top-down map of each circuit drawn from its layout in its setting's colours, made once
// per run and kept in the UI's pictures, where Images name them as sprites.
#include <string>
#include <string_view>

#include "platform/track/track_picture.h"

namespace vexa {
class Engine;
}

namespace vexa_game {

struct TrackSetting;

inline constexpr int kTrackPictureWidth = 384;   // pixels
inline constexpr int kTrackPictureHeight = 240;

// The sprite name of a track scene's picture: "track_" + scene name.
std::string trackPictureName(std::string_view sceneName);
// The map colours of a setting: each surface's procedural texture, averaged and tinted.
vexa::TrackPictureLook trackPictureLook(const TrackSetting& setting);
// Makes the picture of the build-list scene sceneName if this engine has none yet and gives
// its sprite name; "" (said once in the log) when the scene is unknown or names no track.
std::string ensureTrackPicture(vexa::Engine& engine, std::string_view sceneName);
// The setting ("meadow", "desert", ...) of a track scene whose picture was made; "" otherwise.
std::string trackSettingOf(std::string_view sceneName);

} // namespace vexa_game
