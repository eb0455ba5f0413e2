// The stored best-times table: reading it back (a damaged record is skipped), writing a record.
#include <gtest/gtest.h>

#include <climits>

#include "race/best_times.h"

namespace vexa_game {
namespace {

// Covers the text form of the best-times table in both directions, along with the ordering and
// display of times. A record is four fields, each closed by a comma: name, time, an empty field
// and the time again. Reading splits the stored string into such records, and sorting puts the
// smallest time first.
std::vector<std::string> names(const std::vector<PlayerScoreCompare>& records) {
    std::vector<std::string> out;
    for (const auto& r : records) out.push_back(r.name);
    return out;
}

TEST(BestTimes, ReadsRecordsAndSkipsDamagedOnesKeepingTheOthersInOrder) {
    struct Case {
        const char* what;
        const char* stored;
        std::vector<std::string> want;  // sorted fastest first
    };
    // A damaged record costs only itself, since reading goes on with the next four fields. A
    // record that stops after its second field is dropped, while one lacking just the last comma
    // still counts.
    const Case cases[] = {
        {"empty", "", {}},
        {"one", "AB,7,,7,", {"AB"}},
        {"sorted by time", "SLOW,9000,,9000,FAST,1200,,1200,MID,5000,,5000,", {"FAST", "MID", "SLOW"}},
        {"equal times keep their order", "A,10,,10,B,10,,10,", {"A", "B"}},
        {"a time that is not an integer", "A,100,,100,B,1x,,1x,C,300,,300,", {"A", "C"}},
        {"a fraction or a space", "A,1.5,,1.5,B, 7,,7,C,3,,3,", {"C"}},
        {"out of int range", "A,99999999999,,99999999999,C,3,,3,", {"C"}},
        {"a record cut short", "A,100,,100,B,200,", {"A"}},
        {"no closing comma", "A,100,,100", {"A"}},
        {"negative is an integer", "A,-5,,-5,B,5,,5,", {"A", "B"}},
    };
    for (const Case& c : cases) EXPECT_EQ(names(sortedBestTimes(c.stored)), c.want) << c.what;
}

TEST(BestTimes, ARecordHoldsTheNameTwiceTheTimeAndNoCommaInTheName) {
    EXPECT_EQ(bestTimeRecord("AB", 7), "AB,7,,7,");
    // Commas are taken out of the name, because one left in would shift the fields of this record
    // and of those after it.
    EXPECT_EQ(bestTimeRecord("A,B,", 61500), "AB,61500,,61500,");
    EXPECT_EQ(bestTimeRecord("-", 0), "-,0,,0,");
    const auto back = parseBestTimes(bestTimeRecord("X,Y", 42) + bestTimeRecord("Z", 41));
    ASSERT_EQ(back.size(), 2u);
    // The slower time of 42 comes back first: parsing keeps the stored order and leaves sorting to
    // sortedBestTimes.
    EXPECT_EQ(back[0].name, "XY");
    EXPECT_EQ(back[0].total, 42);
    EXPECT_EQ(back[0]._loop, "");
}

TEST(BestTimes, OrderingAndTimeText) {
    PlayerScoreCompare a{"A", "10", "", 10}, b{"B", "30", "", 30};
    EXPECT_EQ(a.CompareTo(nullptr), 1);
    // The result is the difference of the totals, 10 - 30.
    EXPECT_EQ(a.CompareTo(&b), -20);
    PlayerScoreCompare lo{"", "", "", INT_MIN}, hi{"", "", "", INT_MAX};
    // The plain difference does not fit in an int here, so only the sign is checked.
    EXPECT_LT(lo.CompareTo(&hi), 0) << "no overflow on extreme stored times";
    const std::pair<int, const char*> texts[] = {
        {0, "00:00:000"}, {83500, "01:23:500"}, {600000, "10:00:000"}, {7, "00:00:007"}, {-3, "00:00:000"}};
    // The text is minutes, seconds and milliseconds: 83500 is 1 minute, 23 seconds and 500 ms. A
    // negative time shows as zero.
    for (const auto& [ms, want] : texts) EXPECT_EQ(formatBestTime(ms), want) << ms;
}

} // namespace
} // namespace vexa_game
