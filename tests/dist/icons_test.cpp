// The committed application icons are what tools/make_icons.py draws.
#include <gtest/gtest.h>

#include <string>

#include "platform/render/xvfb_server.h"

// Runs the generator with --check and expects exit status 0, printing its output on failure;
// without python3 on the path the comparison is skipped, not failed.
TEST(Icons, CommittedIconsAreTheGeneratorsOutput) {
    const std::string python = vexa_test::findOnPath("python3");
    if (python.empty()) GTEST_SKIP() << "python3 is not available: the icons are not compared";
    const auto r = vexa_test::runChild(python, {std::string(VEXA_SOURCE_DIR) + "/tools/make_icons.py", "--check"}, {});
    EXPECT_EQ(r.status, 0) << r.output;
}
