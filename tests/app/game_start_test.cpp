// Starting a race from the command line: --players is stored as the menus would store it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/prefs/prefs_test_util.h"
#include "platform/render/xvfb_server.h"

using vexa_test::ChildResult;
using vexa_test::runChild;

namespace {

// Each case is a new process on the same store, so the test shows both what a run prints and what
// it leaves for the next one.
TEST(GameStart, RacesStartFromTheStoredSettings) {
    const char* exe = std::getenv("VEXA_EXE");
    if (!exe) GTEST_SKIP() << "VEXA_EXE is not set";
    const vexa::test::TempDir dir;
    // The store is shared on purpose and the order of the cases matters: the third names no player
    // count and finds the 2 that the second stored.
    const auto prefs = dir / "prefs.sqlite";
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* said;
    };
    // The last case asks for 3 players, which is refused with status 2 and a message that names
    // the option.
    const Case cases[] = {
        {{"--scene", "Track01"}, 0, "Race settings: mode Arcade, players 1,"},
        {{"--scene", "Track02", "--players", "2"}, 0, "players 2,"},
        {{"--scene", "Track03"}, 0, "players 2,"},                       // kept in the store
        {{"--scene", "Track03", "--players", "1"}, 0, "players 1,"},
        {{"--players", "3"}, 2, "--players"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--headless", "--frames", "3", "--prefs", prefs.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ChildResult r = runChild(exe, args, {});
        EXPECT_EQ(r.status, c.status) << r.output;
        EXPECT_NE(r.output.find(c.said), std::string::npos) << r.output;
    }
}

} // namespace
