#pragma once
// Fixture for window tests: one private Xvfb per suite, a scratch folder per
// test, and the game started against that display. Skips with the reason
// where Xvfb or the game's executable is missing.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/render/xvfb_server.h"

namespace vexa_test {

class XvfbTest : public ::testing::Test {
protected:
    explicit XvfbTest(std::string scratchPrefix) : prefix_(std::move(scratchPrefix)) {}

    static void SetUpTestSuite() {
        server_ = new XvfbServer;
        if (!server_->start()) skipReason_ = server_->failure();
    }
    static void TearDownTestSuite() {
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        if (!std::getenv("VEXA_EXE")) GTEST_SKIP() << "VEXA_EXE is not set";
        if (!skipReason_.empty()) GTEST_SKIP() << "window tests need Xvfb: " << skipReason_;
        dir_ = std::filesystem::temp_directory_path() /
               (prefix_ + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        if (!dir_.empty()) std::filesystem::remove_all(dir_);
    }

    // The private display, Mesa's software renderer, and no Wayland.
    static std::vector<std::string> displayEnv() {
        return {"DISPLAY=" + server_->display(), "LIBGL_ALWAYS_SOFTWARE=1", "WAYLAND_DISPLAY"};
    }
    // The game with its own preference file in the scratch folder.
    ChildResult runGame(const std::vector<std::string>& args, std::vector<std::string> env = {}) const {
        std::vector<std::string> all = {"--prefs", (dir_ / "prefs.sqlite").string()};
        all.insert(all.end(), args.begin(), args.end());
        const auto display = displayEnv();
        env.insert(env.end(), display.begin(), display.end());
        return runChild(std::getenv("VEXA_EXE"), all, env);
    }

    static inline XvfbServer* server_ = nullptr;
    static inline std::string skipReason_;
    std::filesystem::path dir_;

private:
    std::string prefix_;
};

} // namespace vexa_test
