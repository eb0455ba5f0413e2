#include "platform/app/url.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>

namespace vexa {
namespace {

TEST(Url, AcceptsOnlyWebAddresses) {
    struct Case {
        const char* url;
        bool ok;
    };
    const Case cases[] = {
        {"http://example.com", true},
        {"https://example.com/path?q=1#top", true},
        {"HTTPS://Example.com", true},
        {"https://example.com:8080/x", true},
        {"https://user@example.com/", true},
        {"http://[::1]:8000/", true},
        {"https://a", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"", false},
        {"http://", false},
        {"https://", false},
        {"https:///path", false},
        {"https://a b", false},
        {"https://a\tb", false},
        {"https://example.com/\n", false},
        {"-x", false},
        {"https://-x", false},
        {"https://exa$mple.com", false},
        {"https://example.com:80a", false},
        {"ftp://example.com", false},
        {"http:/example.com", false},
        {"example.com", false},
    };
    std::vector<std::string> opened;
    // The opener reports success for whatever it is given, so a false from `openWebPage` below can
    // only come from the address check.
    setWebPageOpener([&](std::string_view url) {
        opened.emplace_back(url);
        return true;
    });
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(isWebAddress(c.url), c.ok);
        EXPECT_EQ(openWebPage(c.url), c.ok);
        if (c.ok) expected.emplace_back(c.url);
    }
    EXPECT_EQ(opened, expected); // the opener never saw a refused address
    // The opener holds a reference to the local `opened`, so it must be removed before the test
    // returns.
    setWebPageOpener(nullptr);
}

TEST(Url, OpenerResultIsReturned) {
    setWebPageOpener([](std::string_view) { return false; });
    EXPECT_FALSE(openWebPage("https://example.com"));
    setWebPageOpener(nullptr);
}

// The default opener runs xdg-open from PATH with the address as its only
// argument; a stand-in script records what it was given.
TEST(Url, DefaultOpenerStartsXdgOpenWithoutShell) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(VEXA_BINARY_DIR) / "url_test_bin";
    fs::create_directories(dir);
    const fs::path out = dir / "opened.txt";
    // A file left by an earlier run would end the wait below at once and be read as this run's
    // result.
    fs::remove(out);
    {
        std::ofstream script(dir / "xdg-open");
        // The script writes to a .tmp file and then renames it, so `opened.txt` never exists half
        // written. mv is given by its full path because PATH holds nothing but this folder when
        // the script runs.
        script << "#!/bin/sh\nprintf '%s' \"$1\" > \"" << out.string() << ".tmp\"\n/bin/mv \"" << out.string()
               << ".tmp\" \"" << out.string() << "\"\n";
    }
    fs::permissions(dir / "xdg-open", fs::perms::owner_all);
    const char* oldPath = std::getenv("PATH");
    // The value is copied because setenv may invalidate the pointer getenv returned.
    const std::string saved = oldPath ? oldPath : "";
    setenv("PATH", dir.c_str(), 1);

    // Shell syntax in the address must reach the opener untouched.
    const std::string url = "https://example.com/a;b$(id)`id`'q'&c=1|x";
    const bool started = openWebPage(url);
    // PATH is restored before the first assertion, since a failing ASSERT leaves the test at once.
    setenv("PATH", saved.c_str(), 1);
    ASSERT_TRUE(started);
    // The opener does not wait for the script, so the test polls for up to 500 x 10 ms, about 5 s.
    for (int i = 0; i < 500 && !fs::exists(out); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_TRUE(fs::exists(out)) << "stand-in xdg-open did not run";
    std::ifstream in(out);
    const std::string got((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(got, url);

    // The child gets reaped without the caller waiting: no zombie stays behind.
    bool reaped = false;
    for (int i = 0; i < 500 && !reaped; ++i) {
        siginfo_t info{};
        // waitid fails with ECHILD once the process has no children left. WNOHANG keeps the call
        // from blocking, and WNOWAIT leaves a finished child in place, so the test does not do the
        // reaping it is checking for.
        reaped = waitid(P_ALL, 0, &info, WEXITED | WNOHANG | WNOWAIT) == -1 && errno == ECHILD;
        if (!reaped) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(reaped);
}

TEST(Url, MissingOpenerReportsNotStarted) {
    const char* oldPath = std::getenv("PATH");
    const std::string saved = oldPath ? oldPath : "";
    setenv("PATH", "/nonexistent-vexa-dir", 1);
    const bool started = openWebPage("https://example.com");
    setenv("PATH", saved.c_str(), 1);
    EXPECT_FALSE(started);
}

} // namespace
} // namespace vexa
