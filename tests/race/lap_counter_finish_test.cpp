// Race end on the lap counter: player 1's career rewards in the store and in memory, the finish
// pop-up and the key button.
#include <gtest/gtest.h>

#include "career/database.h"
#include "race/lap_counter_rig.h"

namespace vexa_game::test {
namespace {

// A rig with the finish pop-up's widgets and a career track.
struct FinishRig : LapCounterRig {
    GameObject* popup = nullptr;
    // Four cars with one human, in the rig's default arcade mode. Rewards and widgets are set
    // before completeRoster runs the first frames, since the pop-up has to be hidden by the end of
    // it.
    FinishRig(int mod, int money, int gold, int lvl) : LapCounterRig(4, 1) {
        lc->Mod = mod;
        lc->Money = money;
        lc->Gold = gold;
        lc->lvl = lvl;
        popup = &e.createObject("Canvas_Popup_Finish");
        lc->Canvas_Popup_Finish = popup;
        lc->Ui_Text_Timer = &text("Timer");
        lc->Ui_Text_Gold = &text("Gold");
        lc->Ui_Text_Money = &text("Money");
        lc->Ui_Text_Order = &text("Order");
        lc->Ui_Text_Finish = &text("Finish");
        lc->Btn_key = &e.createObject("Btn_key");
        lc->Btn_restart = &e.createObject("Btn_restart");
    }

    // Player 1 has crossed the line in place p after `seconds`.
    void finishPlayerOne(int p, float seconds) {
        // Writes the result straight into the counter's arrays, without a line crossing; the
        // single frame then lets the counter notice it and settle the race.
        lc->raceFinished[0] = true;
        lc->carPosition[0] = p;
        lc->carTime[0] = seconds;
        e.runFrames(1);
    }

    // A key that was never written reads as 0, which the cases without gold, wins or podiums rely
    // on.
    int stored(std::string_view key) const { return prefs->getInt(std::string(key)); }
};

struct RewardCase {
    const char* what;
    int place;
    int money, gold, lvl;  // the track's rewards for a win
    int keys;              // owned before the race
    // Amounts added by the race, not totals. wantLevel belongs to the mode's own level key and
    // wantPodiums to "Player_All_lap".
    int wantMoney, wantGold, wantLvl, wantLevel, wantWins, wantPodiums;
    bool keyShown, restartShown;
    const char* wantMessage;  // English texts 37 and 38
};

TEST(LapCounterRewards, PlacesOneToFourPayWithIntegerDivisionInStoreAndMemory) {
    // Divisions drop the remainder: second place gets 101 / 2 = 50 money and 7 / 2 = 3 lvl, third
    // gets 100 / 3 = 33 and 10 / 3 = 3. Gold and the level step go to the winner only. The key
    // button needs a key and place two or three, so the fourth place with two keys does not see
    // it.
    const RewardCase cases[] = {
        {"win", 1, 100, 1, 10, 0, 100, 1, 10, 1, 1, 1, false, false, "37"},
        {"second: half, no gold, key shown to a key owner", 2, 101, 1, 7, 1, 50, 0, 3, 0, 0, 1, true, true, "38"},
        {"second without a key", 2, 101, 1, 7, 0, 50, 0, 3, 0, 0, 1, false, true, "38"},
        {"third: a third", 3, 100, 1, 10, 2, 33, 0, 3, 0, 0, 1, true, true, "38"},
        {"fourth: nothing counted", 4, 100, 1, 10, 2, 0, 0, 0, 0, 0, 0, false, true, "38"},
    };
    for (const RewardCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Mode 2, whose level is kept under "Player_RoyalLevel".
        FinishRig rig(2, c.money, c.gold, c.lvl);
        // Values already saved are added to, not replaced.
        rig.prefs->setInt("Player_money", 1000);
        rig.prefs->setInt("lvl", 20);
        rig.prefs->setInt("Player_RoyalLevel", 4);
        // Left unwritten for 0, so those cases also cover a store without the key.
        if (c.keys) rig.prefs->setInt("Market_My_key", c.keys);
        rig.completeRoster();
        EXPECT_FALSE(rig.popup->activeSelf());
        rig.finishPlayerOne(c.place, 61.2f);

        EXPECT_EQ(rig.stored("Player_money"), 1000 + c.wantMoney);
        EXPECT_EQ(rig.stored("Player_gold"), c.wantGold);
        EXPECT_EQ(rig.stored("lvl"), 20 + c.wantLvl);
        EXPECT_EQ(rig.stored("Player_RoyalLevel"), 4 + c.wantLevel);
        EXPECT_EQ(rig.stored("Player_All_Win"), c.wantWins);
        EXPECT_EQ(rig.stored("Player_All_lap"), c.wantPodiums);
        // Database is static and outlives each rig, so a value left from the case before would
        // show up here as a difference from this rig's fresh store.
        EXPECT_EQ(Database::Money, rig.stored("Player_money"));
        EXPECT_EQ(Database::Gold, rig.stored("Player_gold"));
        EXPECT_EQ(Database::Lvl, rig.stored("lvl"));
        EXPECT_EQ(Database::RoyalLevel, rig.stored("Player_RoyalLevel"));
        EXPECT_EQ(Database::AllWin, rig.stored("Player_All_Win"));
        EXPECT_EQ(Database::All_lap, rig.stored("Player_All_lap"));

        EXPECT_EQ(rig.lc->Btn_key->activeSelf(), c.keyShown);
        EXPECT_EQ(rig.lc->Btn_restart->activeSelf(), c.restartShown);
        EXPECT_TRUE(rig.popup->activeSelf());
        EXPECT_EQ(rig.lc->Ui_Text_Order->text, std::to_string(c.place) + ". 35") << "no language table: the ids";
        EXPECT_EQ(rig.lc->Ui_Text_Finish->text, c.wantMessage);
        // The money text is not checked for fourth place, which earns nothing.
        if (c.place <= 3) {
            EXPECT_EQ(rig.lc->Ui_Text_Money->text, std::to_string(c.wantMoney));
        }
        EXPECT_EQ(rig.lc->Ui_Text_Timer->text, "61");

        // Settled once: a later frame pays nothing more.
        rig.e.runFrames(3);
        EXPECT_EQ(rig.stored("Player_money"), 1000 + c.wantMoney);
    }
}

TEST(LapCounterRewards, TheTimeShowsWholeSecondsWithHalvesToEven) {
    // 83.5 and 82.5 are exact in a float and so are true ties: the first goes up to the even 84,
    // the second down to the even 82.
    const std::pair<float, const char*> cases[] = {{83.5f, "84"}, {82.5f, "82"}, {82.49f, "82"}, {7.f, "7"}};
    for (const auto& [seconds, shown] : cases) {
        FinishRig rig(1, 10, 1, 1);
        rig.completeRoster();
        rig.finishPlayerOne(4, seconds);
        EXPECT_EQ(rig.lc->Ui_Text_Timer->text, shown) << seconds;
    }
}

TEST(LapCounterRewards, AModeOutsideOneToSixSettlesNothingAndShowsNoPopup) {
    // The two neighbours of the valid range and a negative value.
    for (int mod : {0, 7, -1}) {
        FinishRig rig(mod, 100, 1, 10);
        rig.completeRoster();
        rig.finishPlayerOne(1, 30);
        EXPECT_FALSE(rig.popup->activeSelf()) << mod;
        EXPECT_FALSE(rig.lc->finish) << mod;
        // Even a win must leave the store untouched, so the key may not appear at all, not even
        // with 0.
        EXPECT_FALSE(rig.prefs->hasKey("Player_money")) << mod;
    }
}

TEST(LapCounterRewards, EachModeRaisesItsOwnLevelKey) {
    // In mode order, so mode m is found at index m - 1.
    const char* keys[] = {"Player_CarearLevel", "Player_RoyalLevel", "Player_SpecialLevel",
                          "Player_C_Mod1",      "Player_C_Mod2",     "Player_C_Mod3"};
    for (int mod = 1; mod <= 6; ++mod) {
        // Zero rewards leave the level step as the visible effect of the win.
        FinishRig rig(mod, 0, 0, 0);
        rig.completeRoster();
        rig.finishPlayerOne(1, 30);
        for (int other = 1; other <= 6; ++other)
            EXPECT_EQ(rig.prefs->getInt(keys[other - 1]), other == mod ? 1 : 0) << "mode " << mod;
        // CareerLevel gives a pointer to the mode's counter in memory, which has to agree with the
        // store.
        EXPECT_EQ(*Database::CareerLevel(mod), 1);
    }
}

TEST(LapCounterKey, OneKeyIsSpentOnTwoPressesAndRaisesTheLevelOnce) {
    struct Case {
        const char* what;
        int keys;
        int wantKeys, wantLevel;
        bool shown;
    };
    const Case cases[] = {
        {"three keys", 3, 2, 1, true},
        {"one key", 1, 0, 1, true},
        {"no key: the button stays hidden and nothing changes", 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FinishRig rig(1, 100, 1, 10);
        if (c.keys) rig.prefs->setInt("Market_My_key", c.keys);
        rig.completeRoster();
        // Second place raises no level by itself, so a level of 1 afterwards can come only from
        // the key.
        rig.finishPlayerOne(2, 40);
        EXPECT_EQ(rig.lc->Btn_key->activeSelf(), c.shown);
        // The first press takes one key, raises the level and hides the button; the second must do
        // nothing. Three keys therefore end at 2, not 1.
        rig.lc->Key();
        rig.lc->Key();  // the second press reaches a hidden button
        EXPECT_EQ(rig.prefs->getInt("Market_My_key"), c.wantKeys);
        EXPECT_EQ(rig.prefs->getInt("Player_CarearLevel"), c.wantLevel);
        EXPECT_EQ(Database::CarearLevel, c.wantLevel);
        EXPECT_FALSE(rig.lc->Btn_key->activeSelf());
    }
}

TEST(LapCounterRewards, ATimeTrialEndsFirstAndPaysTheWin) {
    FinishRig rig(1, 100, 2, 10);
    // Replaces the arcade mode the rig's constructor stored, before any frame is run.
    rig.prefs->setString("Which_GameMode", "TimeTrial");
    rig.completeRoster();
    // There is no countdown in the rig to start the clock.
    rig.lc->startTimer = true;
    rig.progress(0, 4, 1);  // alone ahead of the parked slots
    // Gives the counter time to rank the cars from their new progress before the line is crossed.
    rig.e.runFrames(2);
    // Unlike finishPlayerOne, this takes the real way in: the body collider on the car's child
    // object enters the trigger, and the counter works out place and time itself.
    rig.lc->onTriggerEnter(*rig.cars[0].body);
    rig.e.runFrames(1);
    EXPECT_EQ(rig.lc->carPosition[0], 1);
    // First place pays in full: all 100 money and both gold.
    EXPECT_EQ(rig.prefs->getInt("Player_money"), 100);
    EXPECT_EQ(rig.prefs->getInt("Player_gold"), 2);
    EXPECT_EQ(rig.lc->Ui_Text_Finish->text, "37");
}

} // namespace
} // namespace vexa_game::test
