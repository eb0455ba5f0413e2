// The best-times board: the character wheel and the name, validating a record, and the table.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include "platform/app/standard_modules.h"
#include "platform/core/engine.h"
#include "platform/ui/text.h"
#include "race/leaderboard_system.h"
#include "state/pref_keys.h"

namespace vexa_game {
namespace {

// Builds a best-times board in an empty engine, with a wheel of characters, a window of text slots
// onto it and the texts of the table. Tests set preferences and start options first, call begin to
// let the board start, then use its methods as the buttons would. Names are put together in
// txt_PlayerName, Validate appends them with the current score to one string per track, and
// UpdateLeaderboardOf turns such a string into table texts.
struct BoardRig {
    vexa::Engine e;
    // The engine has to be declared above this member: members are initialised in declaration
    // order, and the store comes from modules added to that engine.
    vexa::PrefStore& prefs = vexa::addStandardModules(e).prefs->store();
    LeaderboardSystem* board = nullptr;

    // Eight wheel elements against nine slots make the last slot repeat the first. The empty last
    // element stands for a space in a name.
    explicit BoardRig(std::vector<std::string> wheel = {"A", "B", "C", "D", "E", "F", "G", ""}, int window = 9) {
        e.log().setEcho(false);
        GameObject& o = e.createObject("LeaderboardSystem");
        board = &o.addComponent<LeaderboardSystem>();
        board->arrChara = std::move(wheel);
        for (int i = 0; i < window; ++i) board->txt_Center.push_back(&text("Slot" + std::to_string(i)));
        board->txt_PlayerName = &text("Name");
        board->txt_Leaderboard_Score = &text("Score");
        board->txt_OnLeaderboard_LCD_Name = &text("Track");
        board->txt_OnLeaderboard_Position = &text("Pos");
        board->txt_OnLeaderboard_Name = &text("Names");
        board->txt_OnLeaderboard_Score = &text("Times");
        board->txt_OnLeaderboard_Loop = &text("Laps");
    }
    vexa::Text& text(const std::string& name) { return e.createObject(name).addComponent<vexa::Text>(); }
    // One frame is enough for the board to start, so anything it reads at its start must be set
    // before this call.
    void begin() { e.runFrames(1); }
    const std::string& name() const { return board->txt_PlayerName->text; }
    std::string lead() { return prefs.getString(leadKey(e.scenes().activeSceneName())); }
};

TEST(LeaderboardWheel, TheWindowTurnsBothWaysAndTheMarkedSlotIsAdded) {
    BoardRig rig;
    rig.begin();
    EXPECT_EQ(rig.name(), "-") << "no name validated yet";
    EXPECT_EQ(rig.board->txt_Center[0]->text, "A");
    EXPECT_EQ(rig.board->txt_Center[8]->text, "A") << "the window wraps round the wheel";
    rig.board->AddLetter();  // slot 4 holds "E"
    EXPECT_EQ(rig.name(), "E") << "the '-' is replaced";
    // Turning back from 0 wraps to 7. Slot 0 then shows the empty element, and slot 4 shows
    // element (7 + 4) % 8 = 3, which is "D".
    rig.board->Display_Last_Letter();
    EXPECT_EQ(rig.board->cmpt, 7);
    EXPECT_EQ(rig.board->txt_Center[0]->text, "");
    rig.board->AddLetter();
    EXPECT_EQ(rig.name(), "ED");
    rig.board->Display_Next_Letter();
    rig.board->Display_Next_Letter();
    EXPECT_EQ(rig.board->cmpt, 1);
    rig.board->Display_Next_Letter();
    rig.board->Display_Next_Letter();  // cmpt 3: slot 4 is the empty element
    rig.board->AddLetter();
    EXPECT_EQ(rig.name(), "ED ") << "an empty element adds a space";
}

TEST(LeaderboardWheel, NamesStopAtFiveAndDeletingTheLastLeavesADash) {
    BoardRig rig;
    rig.begin();
    for (int i = 0; i < 6; ++i) rig.board->AddLetter();
    EXPECT_EQ(rig.name(), "EEEEE") << "the sixth letter does nothing";
    for (int i = 0; i < 5; ++i) rig.board->SupprLetter();
    EXPECT_EQ(rig.name(), "-");
    rig.board->SupprLetter();
    EXPECT_EQ(rig.name(), "-");
    rig.board->AddLetter();
    EXPECT_EQ(rig.name(), "E");
}

TEST(LeaderboardWheel, StartsAtTheLastCharacterAndTheLastNameWhenAsked) {
    BoardRig rig;
    // A start of -1 means the last element, index 7 of the eight.
    rig.board->StartChara = -1;
    rig.prefs.setString("LastTimeTrialPlayer", "ZED");
    rig.begin();
    EXPECT_EQ(rig.board->cmpt, 7);
    EXPECT_EQ(rig.name(), "ZED");
}

TEST(LeaderboardWheel, AnEmptyWheelDoesNothing) {
    // With no elements there is no valid index to wrap to, so turning and adding must both leave
    // the board as it is.
    BoardRig rig(std::vector<std::string>{});
    rig.begin();
    rig.board->Display_Next_Letter();
    rig.board->Display_Last_Letter();
    rig.board->AddLetter();
    EXPECT_EQ(rig.name(), "-");
}

TEST(LeaderboardValidate, AppendsOneRecordPerCallAndRemembersTheName) {
    BoardRig rig;
    rig.prefs.setInt("CurrentScore", 61500);
    rig.begin();
    rig.board->InitPlayerScore();
    EXPECT_EQ(rig.board->txt_Leaderboard_Score->text, "01:01:500");
    rig.board->Validate();
    // A record is the name, the score in milliseconds, an empty field and the score again, each
    // followed by a comma. That closing comma lets the next record be appended directly.
    EXPECT_EQ(rig.lead(), "-,61500,,61500,") << "a name left at '-' is stored as '-'";
    rig.board->txt_PlayerName->text = "AB";
    rig.board->Validate();
    rig.board->Validate();
    // Equal records are kept side by side: validating twice stores "AB" twice.
    EXPECT_EQ(rig.lead(), "-,61500,,61500,AB,61500,,61500,AB,61500,,61500,");
    EXPECT_EQ(rig.prefs.getString("LastTimeTrialPlayer"), "AB");
}

TEST(LeaderboardValidate, ANameIsStoredWithoutCommas) {
    BoardRig rig;
    // A comma separates fields, so one inside a name would shift every field after it. It is
    // dropped from both the record and the remembered name.
    rig.prefs.setString("LastTimeTrialPlayer", "A,B");  // edited in the store
    rig.prefs.setInt("CurrentScore", 7);
    rig.begin();
    rig.board->Validate();
    EXPECT_EQ(rig.lead(), "AB,7,,7,");
    EXPECT_EQ(rig.prefs.getString("LastTimeTrialPlayer"), "AB");
}

TEST(LeaderboardTable, ListsTheFiftyFastestAndClearsForAnEmptyTable) {
    BoardRig rig;
    rig.begin();
    std::string stored;
    // Records are written slowest first, from 60 s down to 1 s, so the table comes out right only
    // if it is sorted.
    for (int i = 60; i >= 1; --i) stored += fmt::format("N{},{},,{},", i, i * 1000, i * 1000);
    stored += "BAD,12x,,12x,";  // skipped, the rest still listed
    rig.prefs.setString("Track03_Lead", stored);
    rig.board->UpdateLeaderboardOf("Track03", "Dune Speedway");
    EXPECT_EQ(rig.board->txt_OnLeaderboard_LCD_Name->text, "Dune Speedway");
    const std::string& names = rig.board->txt_OnLeaderboard_Name->text;
    // rfind with position 0 matches only at the very start, so this checks that the two fastest
    // names come first.
    EXPECT_EQ(names.rfind("<color=#FFFFFFFF>N1\n</color><color=#FFFFFFFF>N2\n</color>", 0), 0u) << names;
    // The leading ">" closes the colour tag, so the search matches a whole row and not part of
    // another name.
    EXPECT_NE(names.find(">N50\n"), std::string::npos);
    EXPECT_EQ(names.find(">N51\n"), std::string::npos);
    EXPECT_EQ(names.find("BAD"), std::string::npos);
    const std::string& times = rig.board->txt_OnLeaderboard_Score->text;
    EXPECT_EQ(times.rfind("<color=#FFFFFFFF>00:01:000\n</color>", 0), 0u) << times;
    EXPECT_NE(rig.board->txt_OnLeaderboard_Position->text.find(">50\n"), std::string::npos);

    // Nothing is stored for this track, so the rows of the previous one must be cleared and not
    // left standing.
    rig.board->UpdateLeaderboardOf("Track04", "Old Town");
    EXPECT_EQ(rig.board->txt_OnLeaderboard_Name->text, "");
    EXPECT_EQ(rig.board->txt_OnLeaderboard_Position->text, "");
    EXPECT_EQ(rig.board->txt_OnLeaderboard_Score->text, "");
}

// Minutes are padded to two digits here, unlike on the race clock, which leaves them out below 60
// s.
TEST(LeaderboardTimer, SecondsAsMinutesSecondsAndMilliseconds) {
    EXPECT_EQ(LeaderboardSystem::F_Timer(83.5f), "01:23:500");
    EXPECT_EQ(LeaderboardSystem::F_Timer(600.f), "10:00:000");
    EXPECT_EQ(LeaderboardSystem::F_Timer(0.f), "00:00:000");
}

} // namespace
} // namespace vexa_game
