#pragma once
// The career values held for the whole run: class-wide integers mirroring the career keys of the
// preference store. A change writes the store and the value together, so the two stay equal.
#include <string_view>

#include "game_base.h"

namespace vexa_game {

class Database : public Component {
public:
    static void reflect(vexa::Fields<Database>& f);

    static int CarearLevel;
    static int RoyalLevel;
    static int SpecialLevel;
    static int C_Mod1;
    static int C_Mod2;
    static int C_Mod3;
    static int Money;
    static int Gold;
    static int Lvl;
    static int Car_Model;
    static int AllWin;
    static int All_lap;
    static int Mission_Gold;
    static int Mission_Gold_Win;
    static int Mission_Money;
    static int Mission_Money_Win;
    static int Mission_Key;
    static int Market_My_key;
    static int Market_My_Nitro1;
    static int Market_My_Nitro2;
    static int Market_My_Nitro3;

    // Before its first frame: every value from the store.
    void start() override;

    // The groups of values, each loaded from its keys (defaults when missing).
    static void GetPlayerSystem(PrefStore& prefs);
    static void Player_Mission(PrefStore& prefs);
    static void MissionSystem(PrefStore& prefs);
    static void Market(PrefStore& prefs);
    static void LoadAll(PrefStore& prefs);

    // "key += n": stores value + n under the key, then raises the value by n.
    static void Add(PrefStore& prefs, std::string_view key, int& value, int n);
    // The value of career mode 1..6 (see careerLevelKey), or nullptr for any other mode.
    static int* CareerLevel(int mod);
};

} // namespace vexa_game
