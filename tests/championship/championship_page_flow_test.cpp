// The championship page's own scene run headless: what it shows at first, a locked slot refused,
// and a playable one confirmed, then the press-any-key page and the first track loading.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "championship/championship_page_script.h"
#include "platform/render/xvfb_server.h"

using vexa_test::ChildResult;
using vexa_test::runChild;

namespace {

// Refers to the path constant of the shared script header, so the dump lookups and the scripted
// clicks name the same page.
const std::string& kPage = champ_test::kChampionshipPage;

// Each test runs the executable as a child process in its own temporary directory, which holds the
// script, the preferences and the UI dump. The process id and the test name in the directory's
// name keep parallel runs apart.
class ChampionshipPageFlow : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("VEXA_EXE")) GTEST_SKIP() << "VEXA_EXE is not set";
        dir_ = std::filesystem::temp_directory_path() /
               ("vexa_champ_page_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A leftover directory of the same name could hold an old prefs.sqlite, and its unlock
        // list would change what the page shows.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        // The directory name is still empty when SetUp skipped before setting it, and TearDown
        // runs even then.
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    ChildResult run(const std::string& script, int frames) {
        const auto scriptFile = dir_ / "run.vxin";
        // The stream is a temporary that closes at the end of this statement, so the whole script
        // is on disk before the child starts.
        std::ofstream(scriptFile) << script;
        const auto dumpFile = dir_ / "ui.json";
        ChildResult r = runChild(std::getenv("VEXA_EXE"),
                                 {"--headless", "--scene-file", VEXA_SOURCE_DIR "/assets/scenes/championship_page.json",
                                  "--assets", VEXA_SOURCE_DIR "/assets", "--frames", std::to_string(frames),
                                  "--fixed-frame-time", "0.05", "--prefs", (dir_ / "prefs.sqlite").string(),
                                  "--script", scriptFile.string(), "--dump-ui", dumpFile.string()},
                                 {});
        // A run that wrote no dump leaves a null value here, so the tests assert the exit status
        // before they read it.
        dump = std::filesystem::exists(dumpFile) ? nlohmann::json::parse(std::ifstream(dumpFile)) : nlohmann::json();
        return r;
    }
    std::string textOf(const std::string& path) const {
        for (const auto& c : dump["canvases"])
            for (const auto& t : c["texts"])
                if (t["path"] == path) return t["text"];
        // A path missing from the dump gives this marker, which a failed comparison shows as
        // different from an empty text.
        return "(none)";
    }
    std::filesystem::path dir_;
    nlohmann::json dump;
};

TEST_F(ChampionshipPageFlow, ShowsTheFirstThreeChampionshipsWithTheLockedOnesPadlocked) {
    // The preferences are new, so no unlock list is stored and the log line checked below is
    // expected.
    const ChildResult r = run("", 3);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(dump["selected"], kPage + "/Slot_01");
    EXPECT_EQ(textOf(kPage + "/Slot_01/Name"), "Rookie Cup");
    EXPECT_EQ(textOf(kPage + "/Slot_01/Tracks"), "3 Tracks");
    EXPECT_EQ(textOf(kPage + "/Slot_02/Tracks"), "4 Tracks");
    EXPECT_NE(r.output.find("List of unlock championship doesn't exist"), std::string::npos) << r.output;
}

TEST_F(ChampionshipPageFlow, ALockedSlotIsRefusedAndAPlayableOneLeadsThroughTheKeyPageToItsFirstTrack) {
    // At 0.05 s a frame, 60 frames give the script 3 s of game time to reach the track.
    const ChildResult r = run("at 0.2\n" + champ_test::chooseFirstChampionshipScript(5), 60);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("Championship can't be played"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Championship can be played"), std::string::npos) << r.output;
    EXPECT_EQ(dump["scene"], "Track01");
}

} // namespace
