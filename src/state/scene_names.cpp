/*
 * Labels layers 8, 9 and 16 as Car, CarSelection and Wall, building a std::string from each
 * string_view constant.
 */
#include "state/scene_names.h"

#include "platform/physics/layers.h"

namespace vexa_game {

void nameGameLayers() {
    vexa::Layers::setName(kLayer_Car, std::string(kLayerName_Car));
    vexa::Layers::setName(kLayer_CarSelection, std::string(kLayerName_CarSelection));
    vexa::Layers::setName(kLayer_Wall, std::string(kLayerName_Wall));
}

} // namespace vexa_game
