#pragma once
// Holds the scene's grip table; cars find it on the object "Surface_Manager".
#include <memory>

#include "car/grip_datas.h"
#include "game_base.h"

namespace vexa_game {

class SurfaceManager : public Component {
public:
    static void reflect(vexa::Fields<SurfaceManager>& f);

    std::shared_ptr<grip_Datas> grip;
};

} // namespace vexa_game
