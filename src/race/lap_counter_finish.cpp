// Lap counter: the career rewards of player 1's finish and the finish pop-up with its key button.
#include <string>

#include "career/database.h"
#include "platform/ui/text.h"
#include "race/lap_counter.h"
#include "settings/langues_system.h"
#include "state/pref_keys.h"

namespace vexa_game {

namespace {

constexpr int kTextPlace = 35;     // the word after the position number
constexpr int kTextWin = 37;       // the win message
constexpr int kTextFinished = 38;  // the message for the other places

std::string languageText(int id) {
    return LanguesSystem::instance ? LanguesSystem::instance->getText(id) : std::to_string(id);
}

void show(vexa::Text* t, const std::string& s) {
    if (t) t->text = s;
}

} // namespace

void LapCounter::FinishGame() {
    if (finish || raceFinished.empty() || !raceFinished[0]) return;
    int* level = Database::CareerLevel(Mod);
    if (!level) return;
    PrefStore& prefs = prefsOf(*this);
    const int p = carPosition[0];
    if (p == 1) {
        Database::Add(prefs, careerLevelKey(Mod), *level, 1);
        Database::Add(prefs, kPlayer_money, Database::Money, Money);
        Database::Add(prefs, kPlayer_gold, Database::Gold, Gold);
        Database::Add(prefs, kLvl, Database::Lvl, lvl);
        show(Ui_Text_Money, std::to_string(Money));
        show(Ui_Text_Gold, std::to_string(Gold));
        show(Ui_Text_Finish, languageText(kTextWin));
        Database::Add(prefs, kPlayer_All_Win, Database::AllWin, 1);
        if (Btn_restart) Btn_restart->setActive(false);
    } else if (p == 2 || p == 3) {
        Database::Add(prefs, kPlayer_money, Database::Money, Money / p);
        Database::Add(prefs, kLvl, Database::Lvl, lvl / p);
        show(Ui_Text_Money, std::to_string(Money / p));
        show(Ui_Text_Finish, languageText(kTextFinished));
        if (prefs.getInt(std::string(kMarket_My_key), kMarket_My_key_Default) >= 1 && Btn_key) Btn_key->setActive(true);
    }
    if (p >= 4 || p < 1) show(Ui_Text_Finish, languageText(kTextFinished));  // 0: no position was taken
    else Database::Add(prefs, kPlayer_All_lap, Database::All_lap, 1);
    show(Ui_Text_Timer, std::to_string(vexa::mathf::roundToInt(carTime[0])));
    show(Ui_Text_Order, std::to_string(p) + ". " + languageText(kTextPlace));
    if (Canvas_Popup_Finish) Canvas_Popup_Finish->setActive(true);
    finish = true;
}

void LapCounter::Key() {
    // A hidden button spends nothing, even when a second press reaches it in the same frame.
    if (Btn_key && !Btn_key->activeSelf()) return;
    PrefStore& prefs = prefsOf(*this);
    const int keys = prefs.getInt(std::string(kMarket_My_key), kMarket_My_key_Default);
    int* level = Database::CareerLevel(Mod);
    if (keys < 1 || !level) return;
    Database::Add(prefs, careerLevelKey(Mod), *level, 1);
    prefs.setInt(std::string(kMarket_My_key), keys - 1);
    if (Btn_key) Btn_key->setActive(false);
}

} // namespace vexa_game
