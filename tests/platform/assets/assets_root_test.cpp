// The order in which the game looks for its assets folder.
#include "platform/assets/assets_root.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/assets/data_file_error.h"
#include "platform/prefs/prefs_test_util.h"

namespace fs = std::filesystem;

namespace {

// A tree with an installed layout (prefix/bin, prefix/share/vexa-racer), a build
// folder and a source tree; `make` creates the folders named and puts build.json in.
struct Tree {
    vexa::test::TempDir dir;
    fs::path prefix = dir / "prefix";
    fs::path build = dir / "build";
    fs::path source = dir / "src" / "assets";

    void make(const fs::path& assets) const {
        fs::create_directories(assets);
        std::ofstream(assets / "build.json") << "[]";
    }
    vexa::AssetsRootSearch search(const fs::path& exe) const {
        vexa::AssetsRootSearch s;
        s.executable = exe;
        s.installedRelative = "../share/vexa-racer";
        s.buildDir = build;
        s.sourceAssets = source;
        return s;
    }
};

TEST(AssetsRoot, FirstPlaceThatHoldsAssetsWins) {
    struct Case {
        const char* what;
        const char* exe;                  // under the tree
        std::vector<const char*> present; // asset folders that exist
        const char* option;
        const char* environment;
        const char* expected;             // under the tree, or as given
    };
    const std::vector<Case> cases = {
        {"option over everything", "prefix/bin/vexa-racer", {"prefix/share/vexa-racer"}, "/opt/a", "/opt/b", "/opt/a"},
        {"environment next", "prefix/bin/vexa-racer", {"prefix/share/vexa-racer"}, "", "/opt/b", "/opt/b"},
        {"beside the executable", "prefix/bin/vexa-racer", {"prefix/bin/assets", "prefix/share/vexa-racer"}, "", "",
         "prefix/bin/assets"},
        {"installed data folder", "prefix/bin/vexa-racer", {"prefix/share/vexa-racer", "src/assets"}, "", "",
         "prefix/share/vexa-racer"},
        {"source tree from the build folder", "build/vexa-racer", {"src/assets"}, "", "", "src/assets"},
        {"source tree from a build subfolder", "build/tools/vexa-racer", {"src/assets"}, "", "", "src/assets"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Tree t;
        for (const char* p : c.present) t.make(t.dir / p);
        auto s = t.search(t.dir / c.exe);
        s.fromOption = c.option;
        s.fromEnvironment = c.environment;
        const fs::path expected = c.expected[0] == '/' ? fs::path(c.expected) : t.dir / c.expected;
        EXPECT_EQ(vexa::locateAssetsRoot(s).lexically_normal(), expected.lexically_normal());
    }
}

// An installed executable never falls back to the source tree: it says where it looked.
TEST(AssetsRoot, InstalledExecutableWithoutDataFails) {
    Tree t;
    t.make(t.source);
    fs::create_directories(t.dir / "build-other");
    for (const fs::path& exe : {t.prefix / "bin" / "vexa-racer", t.dir / "build-other" / "vexa-racer"}) {
        SCOPED_TRACE(exe.string());
        try {
            vexa::locateAssetsRoot(t.search(exe));
            FAIL() << "expected an error";
        } catch (const vexa::DataFileError& e) {
            const std::string what = e.what();
            EXPECT_NE(what.find((exe.parent_path() / "assets").string()), std::string::npos) << what;
            EXPECT_NE(what.find("share/vexa-racer"), std::string::npos) << what;
            EXPECT_EQ(what.find(t.source.string()), std::string::npos) << what;
            EXPECT_NE(what.find("--assets"), std::string::npos) << what;
        }
    }
}

} // namespace
