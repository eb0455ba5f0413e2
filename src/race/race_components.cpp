/*
 * Enters the race's component and asset types in the global registry under fixed names. Scene and
 * data files refer to types by these names, so the registration has to come before such a file is
 * loaded.
 */
#include "race/race_components.h"

#include "race/countdown.h"
#include "race/game_manager.h"
#include "race/game_pause.h"
#include "race/inventory_car.h"
#include "race/inventory_global_prefs.h"
#include "race/lap_counter.h"
#include "race/leaderboard_system.h"
#include "race/mobile_init_after_pause.h"
#include "race/pause_manager.h"
#include "race/pause_menu_buttons.h"
#include "race/pause_mobile.h"
#include "race/race_hud.h"
#include "race/time_result.h"
#include "race/update_sprite_scale.h"

namespace vexa_game {

void registerRaceComponents() {
    auto& r = vexa::ComponentRegistry::global();
    // These two are data assets and go through addAsset; the types below are components attached
    // to objects.
    r.addAsset<InventoryCar>("InventoryCar");
    r.addAsset<InventoryGlobalPrefs>("InventoryGlobalPrefs");
    // Renaming a string here means changing the files that use it as well.
    r.add<Game_Manager>("Game_Manager");
    r.add<LapCounter>("LapCounter");
    r.add<Countdown>("Countdown");
    r.add<PauseManager>("PauseManager");
    r.add<Game_Pause>("Game_Pause");
    r.add<PauseMobile>("PauseMobile");
    r.add<PauseMenuButtons>("PauseMenuButtons");
    r.add<MobileInitAfterPause>("MobileInitAfterPause");
    r.add<RaceHud>("RaceHud");
    r.add<TimeResult>("TimeResult");
    r.add<UpdateSpriteScale>("UpdateSpriteScale");
    r.add<LeaderboardSystem>("LeaderboardSystem");
}

} // namespace vexa_game
