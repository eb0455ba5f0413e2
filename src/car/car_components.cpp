#include "car/car_components.h"

#include "car/car_controller.h"
#include "car/grip_datas.h"
#include "car/surface_manager.h"

namespace vexa_game {

void registerCarComponents() {
    auto& r = vexa::ComponentRegistry::global();
    r.add<CarController>("CarController");
    r.addAsset<grip_Datas>("grip_Datas");
    r.add<SurfaceManager>("SurfaceManager");
}

} // namespace vexa_game
