// The stored unlock string: what reads as a flag and what is skipped, and the written form.
#include <gtest/gtest.h>

#include "championship/championship_state.h"

namespace vexa_game {
namespace {

TEST(ChampionshipState, ReadsOnlyExactTrueAndFalsePieces) {
    const struct {
        const char* stored;
        std::vector<bool> want;
    } cases[] = {
        {"True,False,False,", {true, false, false}},
        {"", {}},
        {",", {}},
        {"True", {true}},                          // no final comma
        {"True,,False,", {true, false}},           // an empty piece between
        {"true,FALSE,False ,False,", {false}},     // case and blanks count
        {"True,maybe,False,\x01,", {true, false}}, // anything else is skipped
    };
    for (const auto& c : cases) EXPECT_EQ(parseChampionshipState(c.stored), c.want) << '"' << c.stored << '"';
}

TEST(ChampionshipState, WritesEveryFlagWithItsComma) {
    EXPECT_EQ(formatChampionshipState({true, false, false}), "True,False,False,");
    EXPECT_EQ(formatChampionshipState({}), "");
    const std::vector<bool> flags{false, true, true, false};
    EXPECT_EQ(parseChampionshipState(formatChampionshipState(flags)), flags);
}

} // namespace
} // namespace vexa_game
