/*
 * Checks that quiet mode keeps printed lines from the sink while warnings still reach it, and that
 * capture records both kinds.
 */
#include "platform/core/log.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vexa {
namespace {

TEST(Log, QuietDropsConsoleLinesButNeverProblems) {
    Log log;
    std::vector<std::string> shown;
    log.setSink([&](std::string_view line) { shown.emplace_back(line); });
    log.startCapture();
    log.print("Respawn");
    log.warn("Scene 'x' is not in the build list");
    log.setQuiet(true);
    log.print("Car need to go Backward");
    log.warn("audio: no clip 'horn'");
    EXPECT_EQ(shown, (std::vector<std::string>{"Respawn", "Scene 'x' is not in the build list",
                                               "audio: no clip 'horn'"}));
    EXPECT_TRUE(log.contains("Car need to go Backward")) << "a test still sees the quiet line";
    // Two lines came before quiet and two after; capture holds all four, the sink only three.
    EXPECT_EQ(log.captured().size(), 4u);
}

} // namespace
} // namespace vexa
