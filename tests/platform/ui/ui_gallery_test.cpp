// The UI gallery scene run headless: what --dump-ui reports, scripted clicks and waits.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/render/xvfb_server.h"

using vexa_test::ChildResult;
using vexa_test::runChild;

namespace {

// Starts the game as a child process on the gallery scene and checks its exit status, its output
// and the JSON it dumps about the UI. A test calls run() first, which writes the input script,
// waits for the child and fills the shared `dump`; the lookup helpers then search the first canvas
// of that dump by object path. Frame time is fixed, so a script meets the same frames on each run.
class UiGallery : public ::testing::Test {
protected:
    void SetUp() override {
        if (!std::getenv("VEXA_EXE")) GTEST_SKIP() << "VEXA_EXE is not set";
        // The process id and the test name keep tests that run at the same time out of each
        // other's folders.
        dir_ = std::filesystem::temp_directory_path() /
               ("vexa_gallery_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        // GoogleTest calls TearDown even after SetUp has skipped; dir_ is still empty then and
        // there is nothing to remove.
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }
    // Runs the gallery headless for `frames` frames with a script; the dump is read into `dump`.
    ChildResult run(const std::string& script, int frames = 30) {
        const auto scriptFile = dir_ / "run.vxin";
        // The temporary stream closes at the end of this statement, so the script is complete on
        // disk before the child opens it.
        std::ofstream(scriptFile) << script;
        const auto dumpFile = dir_ / "ui.json";
        ChildResult r = runChild(std::getenv("VEXA_EXE"),
                                 {"--headless", "--scene", "ui_gallery", "--frames", std::to_string(frames),
                                  "--fixed-frame-time", "0.016666667", "--prefs", (dir_ / "prefs.sqlite").string(),
                                  "--script", scriptFile.string(), "--dump-ui", dumpFile.string()},
                                 {});
        // Without a dump file the result is a null JSON value, so tests that read the dump assert
        // the exit status first.
        dump = std::filesystem::exists(dumpFile) ? nlohmann::json::parse(std::ifstream(dumpFile)) : nlohmann::json();
        return r;
    }
    // Needs a dump with at least one canvas: a const lookup in nlohmann::json does not create what
    // is absent.
    const nlohmann::json& canvas() const { return dump["canvases"][0]; }
    bool shows(const std::string& page) const {
        for (const auto& p : canvas()["pages"])
            if (p == page) return true;
        return false;
    }
    std::string textOf(const std::string& path) const {
        for (const auto& t : canvas()["texts"])
            if (t["path"] == path) return t["text"];
        // Differs from an empty string, so a missing path is not mistaken for a text that is
        // blank.
        return "(none)";
    }
    nlohmann::json widget(const std::string& path) const {
        for (const auto& w : canvas()["widgets"])
            if (w["path"] == path) return w;
        // This is a null value. Looking up a key in it gives null again, which equals neither true
        // nor false, so a check of isOn or interactable fails for a missing widget.
        return {};
    }
    std::filesystem::path dir_;
    nlohmann::json dump;
};

TEST_F(UiGallery, DumpShowsPagesTextsAndWidgets) {
    const ChildResult r = run("", 5);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(dump["scene"], "ui_gallery");
    EXPECT_TRUE(dump["selected"].is_null());
    EXPECT_TRUE(shows("Canvas_Gallery/btn_Primary"));
    EXPECT_FALSE(shows("Canvas_Gallery/Popup")); // inactive
    EXPECT_EQ(textOf("Canvas_Gallery/btn_Primary/Label"), "Primary");
    EXPECT_EQ(textOf("Canvas_Gallery/inp_Filled/Text"), "Şğıİçêîûäöüß");
    EXPECT_EQ(widget("Canvas_Gallery/btn_Disabled")["interactable"], false);
    EXPECT_EQ(widget("Canvas_Gallery/Difficulty/tgl_Medium")["isOn"], true);
    EXPECT_EQ(widget("Canvas_Gallery/Difficulty/tgl_Easy")["isOn"], false);
    EXPECT_FLOAT_EQ(widget("Canvas_Gallery/sld_Steps")["value"].get<float>(), 3);
}

TEST_F(UiGallery, ScriptClicksAWidgetAndWaitsForWhatItOpens) {
    const ChildResult r = run("click Canvas_Gallery/btn_Popup\n"
                              "until active Canvas_Gallery/Popup 2\n"
                              "click Canvas_Gallery/Popup/Back\n",
                              40);
    ASSERT_EQ(r.status, 0) << r.output;
    EXPECT_FALSE(shows("Canvas_Gallery/Popup")); // opened, then closed by its Back button
}

TEST_F(UiGallery, ArrowsMoveTheSelectionAndReturnPresses) {
    // Nothing is selected at first: the first arrow selects, then they move.
    const ChildResult r = run("frame 2\ndown DownArrow\nframe 3\nup DownArrow\n"
                              "frame 4\ndown DownArrow\nframe 5\nup DownArrow\n"
                              "frame 6\ndown RightArrow\nframe 7\nup RightArrow\n"
                              "frame 8\ndown Return\nframe 9\nup Return\n",
                              12);
    ASSERT_EQ(r.status, 0) << r.output;
    // Three arrow presses lead here: the first selects, the second moves down, the third moves
    // right. Each key goes up one frame after it went down, so the second DownArrow counts as a
    // new press.
    EXPECT_EQ(dump["selected"], "Canvas_Gallery/tgl_On");
    // One Return flips the toggle once, so off here means that it started on.
    EXPECT_EQ(widget("Canvas_Gallery/tgl_On")["isOn"], false);
}

TEST_F(UiGallery, AWaitThatRunsOutStopsTheRunWithStatus2) {
    struct Case {
        const char* script;
        // Text the output has to contain, so that the message names the step that failed.
        const char* says;
    };
    const Case cases[] = {
        {"until active Canvas_Gallery/Popup 0.5\n", "until active Canvas_Gallery/Popup"},
        {"until scene Menu 0.2\n", "until scene Menu"},
        {"click Canvas_Gallery/Nowhere\n", "Canvas_Gallery/Nowhere"},
    };
    for (const Case& c : cases) {
        // 300 frames of 1/60 s are 5 s of game time, which leaves the waits room to run out before
        // the frame limit ends the run.
        const ChildResult r = run(c.script, 300);
        EXPECT_EQ(r.status, 2) << c.script << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
        // The script's file name, as run() writes it, has to be in the message too.
        EXPECT_NE(r.output.find("run.vxin"), std::string::npos) << r.output;
    }
}

} // namespace
