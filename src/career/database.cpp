/*
 * Copies the career integers of the preference store into class-wide values, so readers need no
 * store lookup. start() runs LoadAll, which fills the four groups from their keys; later changes
 * go through Add, which writes store and value together. The values are static, so they belong to
 * no single component, and another Database starting reloads them for everyone.
 */
#include "career/database.h"

#include <array>
#include <string>

#include "state/pref_keys.h"

namespace vexa_game {

int Database::CarearLevel = 0;
int Database::RoyalLevel = 0;
int Database::SpecialLevel = 0;
int Database::C_Mod1 = 0;
int Database::C_Mod2 = 0;
int Database::C_Mod3 = 0;
int Database::Money = 0;
int Database::Gold = 0;
int Database::Lvl = 0;
int Database::Car_Model = 0;
int Database::AllWin = 0;
int Database::All_lap = 0;
// The mission values begin at the same defaults that MissionSystem uses for missing keys, so a
// read before the first load finds usable targets instead of zeros.
int Database::Mission_Gold = kMission_Gold_Default;
int Database::Mission_Gold_Win = kMission_Gold_Win_Default;
int Database::Mission_Money = kMission_Money_Default;
int Database::Mission_Money_Win = kMission_Money_Win_Default;
int Database::Mission_Key = kMission_Key_Default;
int Database::Market_My_key = 0;
int Database::Market_My_Nitro1 = 0;
int Database::Market_My_Nitro2 = 0;
int Database::Market_My_Nitro3 = 0;

void Database::reflect(vexa::Fields<Database>&) {}

void Database::start() { LoadAll(prefsOf(*this)); }

namespace {

// std::string_view does not convert implicitly to the std::string handed to the store, so the copy
// is made here.
int read(PrefStore& prefs, std::string_view key, int def) { return prefs.getInt(std::string(key), def); }

} // namespace

void Database::GetPlayerSystem(PrefStore& prefs) {
    // CareerLevel returns nullptr outside 1..6, so the unchecked dereference depends on these loop
    // bounds.
    for (int mod = 1; mod <= 6; ++mod) *CareerLevel(mod) = read(prefs, careerLevelKey(mod), kCareerLevel_Default);
    Money = read(prefs, kPlayer_money, kPlayer_money_Default);
    Gold = read(prefs, kPlayer_gold, kPlayer_gold_Default);
    Lvl = read(prefs, kLvl, kLvl_Default);
    Car_Model = prefs.getInt(carLastSelectionKey(0), kCarLastSelection_Default);
}

void Database::Player_Mission(PrefStore& prefs) {
    AllWin = read(prefs, kPlayer_All_Win, kPlayer_All_Win_Default);
    All_lap = read(prefs, kPlayer_All_lap, kPlayer_All_lap_Default);
}

void Database::MissionSystem(PrefStore& prefs) {
    Mission_Gold = read(prefs, kMission_Gold, kMission_Gold_Default);
    Mission_Gold_Win = read(prefs, kMission_Gold_Win, kMission_Gold_Win_Default);
    Mission_Money = read(prefs, kMission_Money, kMission_Money_Default);
    Mission_Money_Win = read(prefs, kMission_Money_Win, kMission_Money_Win_Default);
    Mission_Key = read(prefs, kMission_Key, kMission_Key_Default);
}

void Database::Market(PrefStore& prefs) {
    Market_My_key = read(prefs, kMarket_My_key, kMarket_My_key_Default);
    Market_My_Nitro1 = prefs.getInt(nitroStockKey(1), kMarket_My_Nitro_Default);
    Market_My_Nitro2 = prefs.getInt(nitroStockKey(2), kMarket_My_Nitro_Default);
    Market_My_Nitro3 = prefs.getInt(nitroStockKey(3), kMarket_My_Nitro_Default);
}

void Database::LoadAll(PrefStore& prefs) {
    GetPlayerSystem(prefs);
    Player_Mission(prefs);
    MissionSystem(prefs);
    Market(prefs);
}

// The sum starts from the value in memory, not from the store, so `value` must be the one
// mirroring `key` and must already be loaded. A negative n subtracts: 500 with n = -120 stores
// 380, then holds 380. No lower limit applies.
void Database::Add(PrefStore& prefs, std::string_view key, int& value, int n) {
    prefs.setInt(std::string(key), value + n);
    value += n;
}

int* Database::CareerLevel(int mod) {
    // Ordered by mode, so mode 4 is index 3, C_Mod1. Entries are addresses, so a write through the
    // result changes the class-wide value itself.
    static const std::array<int*, 6> levels = {&CarearLevel, &RoyalLevel, &SpecialLevel, &C_Mod1, &C_Mod2, &C_Mod3};
    return mod >= 1 && mod <= 6 ? levels[static_cast<size_t>(mod - 1)] : nullptr;
}

} // namespace vexa_game
