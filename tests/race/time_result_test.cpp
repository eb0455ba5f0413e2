// The results board: rows in finishing order, points, the standings turn and the unlock.
#include <gtest/gtest.h>

#include "championship/championship_inventory.h"
#include "championship/championship_m.h"
#include "menu/obj_stamp.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "race/lap_counter_rig.h"
#include "race/time_result.h"
#include "race/update_sprite_scale.h"

namespace vexa_game::test {
namespace {

// Checks the results board on a small hand-built race, without a scene file. BoardRig wires a
// TimeResult to bare UI objects, and the tests write finishing data straight into the lap counter,
// run a frame so that the board adds its rows, and read the row texts back.
// Vexa_NextTrackOrRestartChampionship then turns the board from race results to championship
// standings, which changes the scores, the preview and the unlock state. The tests add the stamp
// and championship first, then complete the roster, and only then finish cars.
struct BoardRig : LapCounterRig {
    TimeResult* board = nullptr;
    GameObject* content = nullptr;
    championshipM* champ = nullptr;
    objStamp* stamp = nullptr;

    BoardRig(int slots, std::string mode, int humans = 1) : LapCounterRig(slots, humans, std::move(mode)) {
        // Log lines are captured from here on, which is what lets said() look for them later.
        e.log().setEcho(false);
        e.log().startCapture();
        prefs->setInt("HowManyPlayers", humans);
        gm->list_Cars.assign(static_cast<size_t>(slots), nullptr);
        GameObject& o = e.createObject("Result_Championship");
        board = &o.addComponent<TimeResult>();
        content = &e.createObject("Content");
        board->objScoreContent = &content->addComponent<vexa::RectTransform>();
        GameObject& row = e.createObject("Row");
        // The order of these children fixes the indices that column() takes: 0 position, 1 label,
        // 2 time, 3 points.
        for (const char* c : {"Pos", "Label", "Time", "Points"}) {
            GameObject& child = e.createObject(c);
            child.transform().setParent(&row.transform(), false);
            child.addComponent<vexa::Text>();
        }
        row.setActive(false);
        board->objScore = &row;
        // The loop runs over the addresses of the board's button fields, so each assignment
        // through b fills one of them.
        for (auto* b : {&board->btn_MainMenu, &board->btn_NextPage, &board->btn_NextTrack, &board->btn_RestartChampionship})
            *b = &e.createObject("Button").addComponent<vexa::Button>();
        board->txt_ScreenTitle = &text("Title");
        board->objNextPage = &e.createObject("NextPage");
        board->objNextTrack = &e.createObject("NextTrack");
        board->objRestartChampionship = &e.createObject("Restart");
        board->objTxt_Time = &e.createObject("TimeHeading");
        board->grp_Medal = &e.createObject("Medal");
        // These start hidden, so finding one active later shows that the board switched it on.
        for (GameObject* g : {board->objNextTrack, board->objRestartChampionship, board->grp_Medal}) g->setActive(false);
        GameObject& preview = e.createObject("Preview");
        board->updateSpriteScale = &preview.addComponent<UpdateSpriteScale>();
        board->updateSpriteScale->trackSprite = &preview.addComponent<vexa::Image>();
        board->updateSpriteScale->trackName = &text("PreviewName");
        board->updateSpriteScale->trackPositionInList = &text("PreviewPlace");
    }

    // A stamp that has already landed, unless told otherwise.
    void withStamp(bool landed) {
        // Tests that skip this leave the board without a stamp from the rig, and there the button
        // acts on the first press. With landed set, the flag is written directly, so no frames are
        // needed to play the animation.
        stamp = &e.createObject("Stamp").addComponent<objStamp>();
        stamp->speed = 1000;
        board->objStamp_01 = stamp;
        if (landed) stamp->b_AnimationEnded = true;
    }

    // A championship of `tracks` tracks, currently on `current`, with `champs` championships of
    // which the first `open` are unlocked; the manager stores that state at its start.
    void withChampionship(int tracks, int current, int champs = 2, int open = 1) {
        // Tracks count from 0, so current = 2 of 4 is the third track. Scene names join both
        // indices: championship 1, track 0 is "C1T0", the name behind the "C1T0_Lock" preference
        // checked further down.
        GameObject& o = e.createObject("championshipManager");
        champ = &o.addComponent<championshipM>();
        auto inv = std::make_shared<championshipInventory>();
        for (int c = 0; c < champs; ++c) {
            _Championship ch;
            for (int t = 0; t < tracks; ++t) {
                ch.scenesName.push_back("C" + std::to_string(c) + "T" + std::to_string(t));
                ch.scenesSprite.push_back("track_" + std::to_string(t));
                ch.TracksName.push_back("Track " + std::to_string(t));
            }
            ch.UnlockChampionship = c < open;
            inv->listOfChampionship.push_back(ch);
        }
        champ->champInventory = inv;
        champ->currentTrackInTheList = current;
    }

    // Sets the result directly, without driving laps. The slot counts from 0 and must be below the
    // rig's slot count, as the indexing is unchecked; the position counts from 1. Nothing here
    // stops two cars from getting the same position, so callers keep them distinct.
    void finish(int slot, int position, float seconds) {
        lc->raceFinished[static_cast<size_t>(slot)] = true;
        lc->carPosition[static_cast<size_t>(slot)] = position;
        lc->carTime[static_cast<size_t>(slot)] = seconds;
    }

    // Reads listScore afresh on each call, so after the standings turn it gives the new texts. The
    // child index must be one of the row's four, 0 to 3.
    std::vector<std::string> column(size_t child) const {
        std::vector<std::string> out;
        for (GameObject* row : board->listScore)
            out.push_back(row->transform().children()[child]->gameObject().getComponent<vexa::Text>()->text);
        return out;
    }
};

using Column = std::vector<std::string>;

// Matches a whole log line exactly; a line that merely contains the text does not count.
bool said(vexa::Engine& e, const std::string& line) {
    const auto& lines = e.log().captured();
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// With six cars, position p earns 7 - p points: first gets 6 and third gets 4. Labels count from
// 1, so slot 2 reads "CPU  3".
TEST(TimeResultRows, RowsWaitForTheCarAheadAndChampionshipRowsShowTheirPoints) {
    BoardRig rig(6, "Championship");
    rig.completeRoster();
    rig.lc->startTimer = true;
    rig.finish(2, 1, 50.f);
    rig.finish(3, 2, 51.5f);
    rig.finish(0, 3, 83.5f);
    rig.finish(5, 5, 90.f);  // fifth before the fourth is through
    rig.e.runFrames(1);
    EXPECT_EQ(rig.column(0), (Column{"1", "2", "3"}));
    EXPECT_EQ(rig.column(1), (Column{"CPU  3", "CPU  4", "P1"}));
    EXPECT_EQ(rig.column(2), (Column{"50:000", "51:500", "1:23:500"}));
    EXPECT_EQ(rig.column(3), (Column{"+6", "+5", "+4"}));
    EXPECT_FLOAT_EQ(rig.board->objScoreContent->sizeDelta.y, 240);

    // Fourth place closes the gap, so a single frame adds two rows: this car and the fifth, which
    // had been waiting.
    rig.finish(4, 4, 88.f);
    rig.e.runFrames(1);
    EXPECT_EQ(rig.column(1), (Column{"CPU  3", "CPU  4", "P1", "CPU  5", "CPU  6"}));
    EXPECT_EQ(rig.column(3), (Column{"+6", "+5", "+4", "+3", "+2"}));
    // Holds slots in finishing order, the reverse of carPosition, which holds a position per slot.
    EXPECT_EQ(rig.board->listCarPosition, (std::vector<int>{2, 3, 0, 4, 5}));
    EXPECT_EQ(rig.board->listPoints, (std::vector<int>{6, 5, 4, 3, 2}));
    rig.e.runFrames(3);
    EXPECT_EQ(rig.board->listScore.size(), 5u) << "one row per car";
}

// Even with useCarName set, human slots keep "P1" and "P2"; the computer car in slot 2 shows its
// name. The points text is still in the row but stays blank in arcade mode.
TEST(TimeResultRows, ArcadeRowsHaveNoPointsAndLabelTheSecondPlayer) {
    BoardRig rig(3, "Arcade", 2);
    rig.completeRoster();
    rig.board->useCarName = true;
    rig.finish(1, 1, 30.f);
    rig.finish(2, 2, 31.f);
    rig.finish(0, 3, 59.5f);
    rig.e.runFrames(1);
    EXPECT_EQ(rig.column(1), (Column{"P2", "Car3", "P1"}));
    EXPECT_EQ(rig.column(2), (Column{"30:000", "31:000", "59:500"}));
    EXPECT_EQ(rig.column(3), (Column{"", "", ""}));
}

// Seconds are padded to two digits and minutes are not: 61.5 gives "1:01:500", while 59.5 has no
// minutes part.
TEST(TimeResultTimes, MinutesOnlyFromOneMinute) {
    const std::pair<float, const char*> cases[] = {
        {0.f, "00:000"}, {45.2f, "45:200"}, {59.5f, "59:500"}, {61.5f, "1:01:500"}, {83.5f, "1:23:500"}, {600.f, "10:00:000"}};
    for (const auto& [v, want] : cases) EXPECT_EQ(TimeResult::F_Timer(v), want) << v;
}

// The engine loses 0.1 a second and the skid 1 a second, so after 0.5 s they are near 0.95 and
// 0.5; the tolerance is about one frame of the skid's fade. The engine comes to rest at 0.1, not
// at silence. No car finishes here, so the fade does not depend on rows.
TEST(TimeResultSound, EngineSoundsFadeToRestWhileTheBoardShows) {
    BoardRig rig(2, "Arcade");
    auto& engine = rig.cars[0].object->addComponent<vexa::AudioSource>();
    auto& skid = rig.e.createObject("Skid").addComponent<vexa::AudioSource>();
    rig.cars[0].controller->audio_ = &engine;
    rig.cars[0].controller->objSkid_Sound = &skid;
    engine.volume = 1;
    skid.volume = 1;
    rig.completeRoster();
    rig.e.runFrames(25);  // 0.5 s
    EXPECT_NEAR(engine.volume, 1 - 0.1f * 0.5f, 0.021f);
    EXPECT_NEAR(skid.volume, 0.5f, 0.021f);
    rig.e.runFrames(500);
    EXPECT_FLOAT_EQ(engine.volume, 0.1f);
    EXPECT_FLOAT_EQ(skid.volume, 0.f);
}

TEST(TimeResultStandings, TheButtonDoesNothingWhileTheStampRunsThenCompletesAndScores) {
    BoardRig rig(6, "Championship");
    rig.withStamp(false);
    rig.withChampionship(4, 2);
    rig.completeRoster();
    rig.lc->startTimer = true;
    rig.progress(0, 4, 1);
    rig.progress(3, 4, 0);
    // Laps outrank distance: slot 5 has the largest distance, 90, but is a lap behind and so comes
    // last.
    rig.progress(4, 3, 50);  // still racing, third to sixth on the road
    rig.progress(2, 3, 40);
    rig.progress(1, 3, 30);
    rig.progress(5, 2, 90);
    rig.e.runFrames(2);
    rig.finish(0, 1, 40.f);
    rig.finish(3, 2, 41.f);
    rig.e.runFrames(1);
    ASSERT_EQ(rig.lc->carPosition, (std::vector<int>{1, 5, 4, 2, 3, 6}));
    ASSERT_EQ(rig.board->listScore.size(), 2u);
    // Frames have run since the stamp was made, so the flag is cleared again to be sure that the
    // press meets an unfinished animation.
    rig.stamp->b_AnimationEnded = false;  // the stamp still lands
    rig.board->Vexa_NextTrackOrRestartChampionship();
    EXPECT_FALSE(rig.board->b_btn_NextTrack);
    EXPECT_EQ(rig.board->listScore.size(), 2u);

    rig.stamp->b_AnimationEnded = true;
    rig.board->Vexa_NextTrackOrRestartChampionship();
    EXPECT_TRUE(rig.board->b_btn_NextTrack);
    // The press adds the four cars still racing, by their place on the road: slots 4, 2, 1 and 5
    // follow the finishers 0 and 3.
    EXPECT_EQ(rig.board->listCarPosition, (std::vector<int>{0, 3, 4, 2, 1, 5})) << "the rest in race order";
    // Indexed by slot, not by place: slot 3 came second and has 5 points, slot 1 came fifth and
    // has 2.
    EXPECT_EQ(rig.champ->listScore, (std::vector<int>{6, 2, 3, 5, 4, 1}));
    // Third of four tracks raced: the standings between tracks, the preview of track 4.
    EXPECT_EQ(rig.board->txt_ScreenTitle->text, "Global Result");
    EXPECT_EQ(rig.champ->currentTrackInTheList, 3);
    EXPECT_EQ(rig.board->updateSpriteScale->trackPositionInList->text, "Track 4/4");
    EXPECT_EQ(rig.board->updateSpriteScale->trackSprite->sprite, "track_3");
    EXPECT_TRUE(rig.board->objNextTrack->activeSelf());
    EXPECT_FALSE(rig.board->objNextPage->activeSelf());
    EXPECT_FALSE(rig.board->objTxt_Time->activeSelf());
    EXPECT_EQ(rig.column(0), (Column{"1", "2", "3", "4", "5", "6"}));
    EXPECT_EQ(rig.column(1), (Column{"P1", "CPU  4", "CPU  5", "CPU  3", "CPU  2", "CPU  6"}));
    // Standings show totals without the plus sign of the race rows.
    EXPECT_EQ(rig.column(3), (Column{"6", "5", "4", "3", "2", "1"}));
    EXPECT_EQ(rig.board->btn_MainMenu->navigation.selectOnRight, rig.board->btn_NextTrack);
    EXPECT_TRUE(std::all_of(rig.lc->raceFinished.begin(), rig.lc->raceFinished.end(), [](bool f) { return f; }));
}

// The race gives slot 2 three points, slot 0 two and slot 1 one. Added to 2, 3 and 1, that makes 4
// for each car, so the order rests on the tie rule alone.
TEST(TimeResultStandings, EqualTotalsPutTheHigherSlotFirst) {
    BoardRig rig(3, "Championship");
    rig.withChampionship(3, 1);
    rig.champ->listScore = {2, 3, 1};  // after the first track
    rig.completeRoster();
    rig.finish(2, 1, 10.f);
    rig.finish(0, 2, 11.f);
    rig.finish(1, 3, 12.f);
    rig.e.runFrames(1);
    rig.board->Vexa_NextTrackOrRestartChampionship();
    EXPECT_EQ(rig.champ->listScore, (std::vector<int>{4, 4, 4}));
    EXPECT_EQ(rig.column(1), (Column{"CPU  3", "CPU  2", "P1"}));
    EXPECT_EQ(rig.column(3), (Column{"4", "4", "4"}));
}

struct UnlockCase {
    const char* what;
    int players;
    int winner;        // slot with the most points
    bool alreadyOpen;  // the next championship was unlocked before
    // Whether the next championship is open afterwards, so it is also true when it was open
    // before.
    bool unlocks;
    const char* said;
};

TEST(TimeResultUnlock, TheLastTrackWonByAPlayerUnlocksTheNextChampionshipOnce) {
    const UnlockCase cases[] = {
        {"player 1 wins", 1, 0, false, true, "New Championship Available"},
        {"a computer car wins", 1, 2, false, false, "New Championship not Available"},
        {"player 2 wins with two players", 2, 1, false, true, "New Championship Available"},
        {"slot 1 is a computer car with one player", 1, 1, false, false, "New Championship not Available"},
        {"a second win changes nothing", 1, 0, true, true, ""},
    };
    for (const UnlockCase& c : cases) {
        SCOPED_TRACE(c.what);
        BoardRig rig(3, "Championship", c.players);
        // Track index 1 of two is the last one, so the button ends the championship instead of
        // moving to another track.
        rig.withChampionship(2, 1, 2, c.alreadyOpen ? 2 : 1);
        rig.champ->champInventory->UnlockTrackInArcadeAndTimeTrial = true;
        rig.completeRoster();
        rig.finish(c.winner, 1, 10.f);
        // The other two slots follow in a circle: with winner 2, slot 0 is second and slot 1
        // third.
        rig.finish((c.winner + 1) % 3, 2, 11.f);
        rig.finish((c.winner + 2) % 3, 3, 12.f);
        rig.e.runFrames(1);
        rig.board->Vexa_NextTrackOrRestartChampionship();
        EXPECT_EQ(rig.board->txt_ScreenTitle->text, "Final Result");
        // The index moves one past the last track, while the preview goes back to the first.
        EXPECT_EQ(rig.champ->currentTrackInTheList, 2);
        EXPECT_EQ(rig.board->updateSpriteScale->trackPositionInList->text, "Track 1/2") << "restart preview";
        EXPECT_TRUE(rig.board->objRestartChampionship->activeSelf());
        EXPECT_EQ(rig.board->btn_MainMenu->navigation.selectOnRight, rig.board->btn_RestartChampionship);
        EXPECT_EQ(rig.champ->listChampionshipState[1], c.unlocks);
        // The medal and the track's "Unlocked" preference belong to the moment of opening; a
        // repeat win leaves both untouched.
        const bool newlyOpened = c.unlocks && !c.alreadyOpen;
        EXPECT_EQ(rig.board->grp_Medal->activeSelf(), newlyOpened);
        EXPECT_EQ(rig.prefs->getString("chamionnshipState"), c.unlocks ? "True,True," : "True,False,");
        EXPECT_EQ(rig.prefs->getString("C1T0_Lock") == "Unlocked", newlyOpened);
        if (*c.said) {
            EXPECT_TRUE(said(rig.e, c.said));
        }
    }
}

// With a single championship there is no next one to open, even though player 1 wins; the turn
// must still reach the final result and log that nothing is left.
TEST(TimeResultUnlock, TheLastChampionshipUnlocksNothing) {
    BoardRig rig(2, "Championship");
    rig.withChampionship(1, 0, 1);
    rig.completeRoster();
    rig.finish(0, 1, 10.f);
    rig.finish(1, 2, 11.f);
    rig.e.runFrames(1);
    rig.board->Vexa_NextTrackOrRestartChampionship();
    EXPECT_EQ(rig.board->txt_ScreenTitle->text, "Final Result") << "a one-track championship ends after one race";
    EXPECT_TRUE(said(rig.e, "No more Championship not Available"));
}

} // namespace
} // namespace vexa_game::test
