// The countdown's texts and release, and pausing it.
#include <gtest/gtest.h>

#include "race/pause_manager.h"
#include "race/race_fixture.h"

namespace race_test {
namespace {

// What the player saw change, frame by frame (frames of 0.28 s).
struct Shown {
    int frame;
    std::string text;
};

// One run of the watch loop: how many countdown texts the scene gets and what must be seen in
// return.
struct CountdownCase {
    const char* name;
    int texts;
    // Compared in order and in full, so an extra or a missing change fails the case as well as a
    // late one.
    std::vector<Shown> shown;  // text changes, the first frame being 1
    int releaseFrame;          // 0: the cars are never released
};

class CountdownTexts : public ::testing::TestWithParam<CountdownCase> {};

TEST_P(CountdownTexts, ShowsOneTextPerSecondAndReleasesTheCarsOnTheLast) {
    const CountdownCase& c = GetParam();
    RaceScene s;
    s.settings(kGameMode_Arcade, 1);
    s.inventorySlots({{"Car0"}});
    s.startPositions(4);
    s.build({}, c.texts);

    std::vector<Shown> seen;
    int released = 0;
    // Taken before the first frame, so a text that goes up in frame 1 counts as a change.
    std::string last = s.countdownText->text;
    // Twenty frames cover 5.6 s, past the last change of the longest case, which comes in frame 15
    // at 4.2 s.
    for (int frame = 1; frame <= 20; ++frame) {
        s.frames(1);
        if (s.countdownText->text != last) seen.push_back({frame, last = s.countdownText->text});
        // Frames count from 1, so 0 can stand for "not released yet" and only the first release is
        // recorded.
        if (!released && !s.roster()[0]->b_CountdownActivate) {
            released = frame;
            EXPECT_TRUE(s.lapCounter->startTimer);
        }
    }
    // Must stop the test on a mismatch, because the loop below indexes both lists with the same i.
    ASSERT_EQ(seen.size(), c.shown.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].frame, c.shown[i].frame) << i;
        EXPECT_EQ(seen[i].text, c.shown[i].text) << i;
    }
    EXPECT_EQ(released, c.releaseFrame);
    if (!c.releaseFrame) {
        EXPECT_FALSE(s.lapCounter->startTimer);
    }
}

// Frame n ends at 0.28 n s: each text comes with the first frame past its second.
INSTANTIATE_TEST_SUITE_P(
    Lists, CountdownTexts,
    ::testing::Values(CountdownCase{"Four", 4, {{1, "3"}, {4, "2"}, {8, "1"}, {11, "GO"}, {15, ""}}, 11},
                      CountdownCase{"One", 1, {{1, "GO"}, {4, ""}}, 1}, CountdownCase{"None", 0, {}, 0}),
    [](const auto& tp) { return std::string(tp.param.name); });

TEST(Countdown, PlaysTheSoundOfEachText) {
    RaceScene s;
    s.settings(kGameMode_Arcade, 1);
    s.inventorySlots({{"Car0"}});
    s.startPositions(4);
    s.build();
    s.countdown->list_Audio = {"countdown_beep", "", "countdown_beep", "countdown_go"};
    s.frames(1);
    auto* source = s.managerObject->getComponent<AudioSource>();
    ASSERT_NE(source->clip, nullptr);
    EXPECT_EQ(source->clip->name(), "countdown_beep");
    // Eleven frames in all make 3.08 s, when the fourth entry is due.
    s.frames(10);
    EXPECT_EQ(source->clip->name(), "countdown_go");
}

TEST(Countdown, PauseFreezesTextAndSoundAndResumesFromTheSameSecond) {
    RaceScene s;
    s.settings(kGameMode_Arcade, 1);
    s.inventorySlots({{"Car0"}});
    s.startPositions(4);
    GameObject& pauseObject = s.e.createObject("PauseManager");
    auto& pause = pauseObject.addComponent<PauseManager>();
    s.build();
    s.frames(5);  // 1.4 s: "2" is shown
    ASSERT_EQ(s.countdownText->text, "2");
    auto* source = s.managerObject->getComponent<AudioSource>();
    pause.PauseGame();
    EXPECT_TRUE(s.countdown->b_Pause);
    EXPECT_FALSE(source->isPlaying());
    const float timer = s.countdown->Timer;
    // 8.4 s, enough to run the whole countdown out if the pause did not hold it.
    s.frames(30);
    EXPECT_EQ(s.countdownText->text, "2");
    EXPECT_FLOAT_EQ(s.countdown->Timer, timer);
    EXPECT_TRUE(s.roster()[0]->b_CountdownActivate);
    // The same call toggles: it paused the first time and resumes now.
    pause.PauseGame();
    EXPECT_FALSE(s.countdown->b_Pause);
    // Seven played frames make 1.96 s, just short of the next text; the paused frames do not
    // count.
    s.frames(2);
    EXPECT_EQ(s.countdownText->text, "2");
    s.frames(1);  // 2.24 s of play
    EXPECT_EQ(s.countdownText->text, "1");
}

TEST(Countdown, ABrokenStepRestoresTheTimeScaleAndCarriesOn) {
    RaceScene s;
    s.settings(kGameMode_Arcade, 1);
    s.inventorySlots({{"Car0"}});
    s.startPositions(4);
    s.build();
    s.countdown->list_Audio.resize(1);  // fewer sounds than texts
    // At half speed a frame counts 0.14 s, so the second text needs eight frames: 1.12 s.
    s.e.time().timeScale = 0.5f;
    s.frames(1);
    EXPECT_EQ(s.countdownText->text, "3");
    EXPECT_FLOAT_EQ(s.e.time().timeScale, 0.5f);
    s.frames(7);  // the second text's sound is missing
    // The scale goes to 1, not back to the 0.5 set above.
    EXPECT_FLOAT_EQ(s.e.time().timeScale, 1);
    EXPECT_EQ(s.countdownText->text, "2") << "the text went up before the sound failed";
    // Four full frames add 1.12 s and reach 2.24 s. At half speed they would reach only 1.68 s and
    // "2" would still be up.
    s.frames(4);
    EXPECT_EQ(s.countdownText->text, "1") << "carries on at full speed";
}

} // namespace
} // namespace race_test
