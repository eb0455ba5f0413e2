/*
 * Runs the letter wheel that spells a player name and fills the table of best times. The wheel
 * state is cmpt, and the name lives in txt_PlayerName->text itself: the wheel buttons move cmpt
 * and redraw, while AddLetter and SupprLetter edit the text. Validate joins that text with the
 * stored score and appends the record to the active scene's entry in the preferences.
 * UpdateLeaderboardOf reads the same kind of entry back by scene name, sorts it and writes one row
 * per record across four text columns.
 */
#include "race/leaderboard_system.h"

#include <cmath>

#include <fmt/format.h>

#include "platform/assets/field_traits.h"
#include "platform/core/scene_manager.h"
#include "platform/ui/event_system.h"
#include "platform/ui/text.h"
#include "race/best_times.h"
#include "race/menu_track_choice.h"
#include "state/pref_keys.h"
#include "state/scene_names.h"

namespace vexa_game {

namespace {
constexpr std::string_view kNoName = "-";
constexpr std::string_view kRowOpen = "<color=#FFFFFFFF>";
// The line break ends the row, so cells with the same row number stand at the same height in the
// four separate columns.
constexpr std::string_view kRowClose = "\n</color>";
} // namespace

void LeaderboardSystem::reflect(vexa::Fields<LeaderboardSystem>& f) {
    f("eventSystem", &LeaderboardSystem::eventSystem)("standaloneInputModule", &LeaderboardSystem::standaloneInputModule)(
        "MaxLetter", &LeaderboardSystem::MaxLetter)("arrChara", &LeaderboardSystem::arrChara)(
        "txt_Center", &LeaderboardSystem::txt_Center)("txt_PlayerName", &LeaderboardSystem::txt_PlayerName)(
        "OffsetLetter", &LeaderboardSystem::OffsetLetter)("cmpt", &LeaderboardSystem::cmpt)(
        "StartChara", &LeaderboardSystem::StartChara)("txt_Leaderboard_Score", &LeaderboardSystem::txt_Leaderboard_Score)(
        "txt_OnLeaderboard_LCD_Name", &LeaderboardSystem::txt_OnLeaderboard_LCD_Name)(
        "txt_OnLeaderboard_Position", &LeaderboardSystem::txt_OnLeaderboard_Position)(
        "txt_OnLeaderboard_Name", &LeaderboardSystem::txt_OnLeaderboard_Name)(
        "txt_OnLeaderboard_Score", &LeaderboardSystem::txt_OnLeaderboard_Score)(
        "txt_OnLeaderboard_Loop", &LeaderboardSystem::txt_OnLeaderboard_Loop)(
        "MaxScoreDisplay", &LeaderboardSystem::MaxScoreDisplay);
}

void LeaderboardSystem::start() {
    if (GameObject* o = engine().find(kObject_EventSystem)) {
        eventSystem = o->getComponent<vexa::EventSystem>();
        standaloneInputModule = o->getComponent<vexa::StandaloneInputModule>();
    } else {
        print("Info : An EventSystem is needed");
    }
    const int count = static_cast<int>(arrChara.size());
    // A negative StartChara picks the last character: with 28 characters, -1 gives index 27.
    cmpt = StartChara < 0 ? count - 1 : StartChara;
    fillWheel();
    const std::string key(kLastTimeTrialPlayer);
    if (txt_PlayerName)
        txt_PlayerName->text = prefsOf(*this).hasKey(key) ? prefsOf(*this).getString(key) : std::string(kNoName);
}

void LeaderboardSystem::onEnable() {
    // Where there is no track selection the table texts are left as they are.
    if (menuTrackChoice(engine())) UpdateLeaderboard();
}

void LeaderboardSystem::fillWheel() {
    const int count = static_cast<int>(arrChara.size());
    if (count == 0) return;
    // Slot i shows the character i places after cmpt, wrapping at the end: with 28 characters and
    // cmpt 26, slot 4 gives 30 % 28 = 2. The second modulo is for a negative sum, because % keeps
    // the sign of its left side in C++.
    for (size_t i = 0; i < txt_Center.size(); ++i)
        if (txt_Center[i])
            txt_Center[i]->text = arrChara[static_cast<size_t>(((cmpt + static_cast<int>(i)) % count + count) % count)];
}

void LeaderboardSystem::InitPlayerScore() {
    if (txt_Leaderboard_Score) txt_Leaderboard_Score->text = formatBestTime(PlayerScore());
}

void LeaderboardSystem::Display_Next_Letter() {
    const int count = static_cast<int>(arrChara.size());
    if (count == 0) return;
    cmpt = (cmpt + 1) % count;
    fillWheel();
}

void LeaderboardSystem::Display_Last_Letter() {
    const int count = static_cast<int>(arrChara.size());
    if (count == 0) return;
    // Stepping back from index 0 wraps to the last character.
    cmpt = cmpt - 1 < 0 ? count - 1 : cmpt - 1;
    fillWheel();
}

void LeaderboardSystem::AddLetter() {
    const int count = static_cast<int>(arrChara.size());
    if (!txt_PlayerName || count == 0) return;
    std::string& name = txt_PlayerName->text;
    if (static_cast<int>(name.size()) >= MaxLetter) return;
    // The placeholder is dropped before the first letter goes in, so "-" followed by "A" gives
    // "A". The length check above still counts it as one character.
    if (name == kNoName) name.clear();
    // Uses the same wrap as fillWheel, so the letter added is the one shown in slot OffsetLetter.
    const std::string& c = arrChara[static_cast<size_t>(((OffsetLetter + cmpt) % count + count) % count)];
    name += c.empty() ? " " : c;
}

void LeaderboardSystem::SupprLetter() {
    if (!txt_PlayerName) return;
    std::string& name = txt_PlayerName->text;
    // Removing the last letter puts the placeholder back instead of leaving an empty text, and
    // AddLetter recognises it there.
    if (name.size() > 1) name.pop_back();
    else name = kNoName;
}

void LeaderboardSystem::Validate() {
    PrefStore& prefs = prefsOf(*this);
    const std::string key = leadKey(engine().scenes().activeSceneName());
    const std::string record = bestTimeRecord(shownName(), PlayerScore());
    // The new record goes behind the existing ones; their order does not matter here because
    // sorting happens on reading.
    prefs.setString(key, prefs.getString(key, std::string(kLead_Default)) + record);
    // The remembered name is cut from the record, up to its first comma, so it matches what the
    // table holds. The next start() shows it again.
    prefs.setString(std::string(kLastTimeTrialPlayer), record.substr(0, record.find(',')));
}

void LeaderboardSystem::UpdateLeaderboard() {
    if (const auto choice = menuTrackChoice(engine())) UpdateLeaderboardOf(choice->sceneName, choice->displayName);
}

void LeaderboardSystem::UpdateLeaderboardOf(const std::string& sceneName, const std::string& displayName) {
    const std::vector<PlayerScoreCompare> records =
        sortedBestTimes(prefsOf(*this).getString(leadKey(sceneName), std::string(kLead_Default)));
    if (txt_OnLeaderboard_LCD_Name) txt_OnLeaderboard_LCD_Name->text = displayName;
    // The order here must match the order of cells below, since both are indexed by c. A missing
    // column is skipped without shifting the others.
    vexa::Text* columns[] = {txt_OnLeaderboard_Position, txt_OnLeaderboard_Name, txt_OnLeaderboard_Score,
                             txt_OnLeaderboard_Loop};
    for (vexa::Text* c : columns)
        if (c) c->text.clear();
    // A negative limit is raised to 0 before the cast, which would otherwise turn it into a huge
    // unsigned number. With 60 records and a limit of 50, 50 rows are shown.
    const size_t shown = std::min(records.size(), static_cast<size_t>(std::max(0, MaxScoreDisplay)));
    for (size_t r = 0; r < shown; ++r) {
        const PlayerScoreCompare& rec = records[r];
        int ms = 0;
        parseDecimalInt(rec.score, ms);
        const std::string cells[] = {std::to_string(r + 1), rec.name, formatBestTime(ms), rec._loop};
        for (size_t c = 0; c < 4; ++c)
            if (columns[c]) columns[c]->text += fmt::format("{}{}{}", kRowOpen, cells[c], kRowClose);
    }
}

// Rounds each part down, so the seconds never reach 60: 125.25 gives 2 minutes, 5 seconds and 250
// thousandths, "02:05:250".
std::string LeaderboardSystem::F_Timer(float value) {
    const int m = static_cast<int>(std::floor(value / 60.f));
    const int s = static_cast<int>(std::floor(std::fmod(value, 60.f)));
    const int f = static_cast<int>(std::floor(std::fmod(value * 1000.f, 1000.f)));
    return fmt::format("{:02}:{:02}:{:03}", m, s, f);
}

std::string LeaderboardSystem::shownName() const {
    return txt_PlayerName ? txt_PlayerName->text : std::string(kNoName);
}

std::string LeaderboardSystem::PlayerName() const { return shownName(); }

int LeaderboardSystem::PlayerScore() const {
    // Read from the preferences on each call, so the score shown and the score validated both come
    // from the stored value.
    return prefsOf(*this).getInt(std::string(kCurrentScore), kCurrentScore_Default);
}

} // namespace vexa_game
