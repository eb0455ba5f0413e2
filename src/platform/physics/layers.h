#pragma once
#include <initializer_list>
#include <string>
#include <string_view>

namespace vexa {

inline constexpr int kLayerCount = 32;
inline constexpr int kAllLayers = ~0;
inline constexpr int kIgnoreRaycastLayer = 2;
// What a ray cast sees when no mask is given: everything but "Ignore Raycast".
inline constexpr int kDefaultRaycastLayers = ~(1 << kIgnoreRaycastLayer);

// Names of the 32 object layers, shared by every engine in the process. The engine names
// its own few (0-2, 4, 5); a game names the rest it uses. Unnamed layers have the empty name.
class Layers {
public:
    static int nameToLayer(std::string_view name);                     // -1 when no layer has that name
    static std::string_view layerToName(int layer);                    // "" when unnamed or out of range
    static int getMask(std::initializer_list<std::string_view> names); // unknown names add nothing
    static void setName(int layer, std::string name);                  // ignored out of range
};

} // namespace vexa
