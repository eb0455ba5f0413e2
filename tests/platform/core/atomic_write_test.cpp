/*
 * Checks that writeFileAtomically either replaces the whole content or leaves what was there,
 * comparing file bytes and the directory listing after successes and failures.
 */
#include "platform/core/atomic_write.h"

#include "platform/prefs/prefs_test_util.h"

#include <gtest/gtest.h>

namespace vexa {
namespace {

TEST(AtomicWrite, CreatesAndReplacesWithoutLeavingTemporaryFiles) {
    test::TempDir dir;
    const auto file = dir / "export.json";
    writeFileAtomically(file, "first");
    EXPECT_EQ(test::readBytes(file), "first");
    const std::string big(1 << 20, 'z');
    writeFileAtomically(file, big);
    EXPECT_EQ(test::readBytes(file), big);
    // Going from a megabyte to nothing would expose an old tail left behind.
    writeFileAtomically(file, "");
    EXPECT_EQ(test::readBytes(file), "");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"export.json"});
}

TEST(AtomicWrite, FailureNamesTheFileAndKeepsWhatWasThere) {
    test::TempDir dir;
    struct Case {
        std::filesystem::path target;
        const char* step;
    };
    // A folder with something in it cannot be replaced by renaming a file over it, so this case
    // fails at the last step, once the temporary file exists; the listing at the end shows that it
    // was removed.
    std::filesystem::create_directory(dir / "a-folder");
    test::writeBytes(dir / "a-folder" / "inside", "kept");
    const Case cases[] = {
        {dir / "missing" / "x.json", "creating a temporary file"},
        {dir / "a-folder", "renaming"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target.string());
        try {
            writeFileAtomically(c.target, "data");
            // Reached only when nothing was thrown; it is not fatal, so the other case still runs.
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find(c.target.string()), std::string::npos) << what;
            EXPECT_NE(what.find(c.step), std::string::npos) << what;
        }
    }
    EXPECT_EQ(test::readBytes(dir / "a-folder" / "inside"), "kept");
    EXPECT_EQ(dir.names(), std::vector<std::string>{"a-folder"});
}

} // namespace
} // namespace vexa
