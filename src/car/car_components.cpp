/*
 * Enters the car types in the global component registry under fixed names. The names are plain
 * strings apart from the C++ types, so renaming a class leaves its registered name as it was.
 */
#include "car/car_components.h"

#include "car/cam_follow.h"
#include "car/car_controller.h"
#include "car/car_path_follow.h"
#include "car/change_models.h"
#include "car/check_car_on_his_back.h"
#include "car/drive_log.h"
#include "car/grip_datas.h"
#include "car/impact.h"
#include "car/kmh.h"
#include "car/nitro.h"
#include "car/pivot_car_selection.h"
#include "car/race_nitro.h"
#include "car/respawn_order.h"
#include "car/slow_down_car.h"
#include "car/surface_manager.h"
#include "car/vexa_skid.h"

namespace vexa_game {

// A new car component needs its own line here to be known to the registry by name.
void registerCarComponents() {
    auto& r = vexa::ComponentRegistry::global();
    r.add<CarController>("CarController");
    // The one type here registered as an asset rather than a component, hence addAsset.
    r.addAsset<grip_Datas>("grip_Datas");
    r.add<SurfaceManager>("SurfaceManager");
    r.add<respawnOrder>("respawnOrder");
    r.add<CheckCarOnHisBack>("CheckCarOnHisBack");
    r.add<CarPathFollow>("CarPathFollow");
    r.add<impact>("impact");
    r.add<Vexa_Skid>("Vexa_Skid");
    r.add<SlowDownCar>("SlowDownCar");
    r.add<ChangeModels>("ChangeModels");
    r.add<KMH>("KMH");
    r.add<Nitro>("Nitro");
    r.add<Race_Nitro>("Race_Nitro");
    r.add<pivotCarSelection>("pivotCarSelection");
    r.add<Cam_Follow>("Cam_Follow");
    r.add<DriveLog>("DriveLog");
}

} // namespace vexa_game
