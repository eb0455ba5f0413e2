// The vexa-racer executable as a player or a script runs it.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <sys/wait.h>

#include "platform/prefs/prefs_test_util.h"

namespace {

// A status of -1 means that the program gave no exit status: it could not be started, or a signal
// ended it.
struct Result {
    int status = -1;
    std::string out;  // stdout and stderr
};

// Runs the executable named by VEXA_EXE and waits for it to end. Without that variable the result
// keeps status -1, so the tests that expect 0 or 2 fail instead of passing unnoticed.
Result run(const std::string& args) {
    const char* exe = std::getenv("VEXA_EXE");
    Result r;
    if (!exe) return r;
    // The command goes through the shell, which splits the arguments at spaces and joins the error
    // stream to the output, so an argument that contains a space needs its own quotes.
    const std::string cmd = std::string(exe) + " " + args + " 2>&1";
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    while (size_t n = fread(buf.data(), 1, buf.size(), p)) r.out.append(buf.data(), n);
    // pclose returns a wait status, not the exit code, so the code has to be taken out of it, and
    // only when the program ended by itself.
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    return r;
}

// ctest runs tests in parallel processes, so each process keeps its own folder.
std::string tempPrefs(const char* name) {
    static const vexa::test::TempDir dir;
    const auto p = dir / (std::string(name) + ".sqlite");
    // A store left by an earlier call with the same name would bring its settings into this run;
    // removing a file that does not exist is no error.
    std::filesystem::remove(p);
    return p.string();
}

} // namespace

TEST(Cli, HelpListsTheOptions) {
    const Result r = run("--help");
    ASSERT_EQ(r.status, 0) << r.out;
    for (const char* opt : {"--headless", "--scene", "--scene-file", "--frames", "--fixed-frame-time", "--seed", "--prefs"})
        EXPECT_NE(r.out.find(opt), std::string::npos) << opt;
}

TEST(Cli, HeadlessRunOfTheBootSceneStopsAfterTheFrames) {
    // No scene is named, so the program starts with its default one.
    const Result r = run("--headless --frames 30 --prefs " + tempPrefs("boot"));
    EXPECT_EQ(r.status, 0) << r.out;
}

TEST(Cli, ContentErrorsGiveOneLineAndStatusTwo) {
    const std::string file = std::string(VEXA_TEST_DATA) + "/app/broken_scene.json";
    const Result r = run("--headless --frames 1 --prefs " + tempPrefs("broken") + " --scene-file " + file);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("broken_scene.json"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("/objects/0/components/0/type"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("NoSuchComponent"), std::string::npos) << r.out;
    // A single line break means that the message is one line, with nothing logged around it.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << r.out;
}

TEST(Cli, BadOptionValuesGiveOneLineNamingTheOption) {
    struct Case {
        const char* args;
        const char* named;
    };
    // The cases cover text in place of a number, a zero, a number out of range, an option of the
    // race command and an unknown option. Each must be named in the message.
    for (const Case& c : {Case{"--frames x", "--frames"}, Case{"--fixed-frame-time 0", "--fixed-frame-time"},
                          Case{"--quality 7", "--quality"}, Case{"race --track Track01 --laps abc", "--laps"},
                          Case{"--no-such-option", "--no-such-option"}}) {
        const Result r = run(std::string("--headless ") + c.args);
        EXPECT_EQ(r.status, 2) << c.args << ": " << r.out;
        EXPECT_NE(r.out.find(c.named), std::string::npos) << c.args << ": " << r.out;
        EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 1) << c.args << ": " << r.out;
    }
}

TEST(Cli, UnknownSceneNamesTheChoices) {
    const Result r = run("--headless --frames 1 --scene Nowhere --prefs " + tempPrefs("nowhere"));
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.out.find("Nowhere"), std::string::npos);
    // The message lists the scenes that do exist, and Boot stands for that list here.
    EXPECT_NE(r.out.find("Boot"), std::string::npos);
}

TEST(Cli, PrefsCommandWritesWhatTheGameReads) {
    const std::string prefs = tempPrefs("cmd");
    // Each run is a process of its own, so a value can reach a later run only through the store
    // file.
    EXPECT_EQ(run("prefs --prefs " + prefs + " set Which_GameMode string Arcade").status, 0);
    // The value -5 begins with a dash and must still be read as a number, not as an option.
    EXPECT_EQ(run("prefs --prefs " + prefs + " set HowManyPlayers int -5").status, 0);
    const Result list = run("prefs --prefs " + prefs + " list");
    EXPECT_NE(list.out.find("HowManyPlayers int -5"), std::string::npos) << list.out;
    const Result get = run("prefs --prefs " + prefs + " get Which_GameMode");
    EXPECT_EQ(get.status, 0);
    // The output is the bare value and a line break, so a script can use it directly.
    EXPECT_EQ(get.out, "Arcade\n");
    EXPECT_EQ(run("prefs --prefs " + prefs + " set X int notanumber").status, 2);
}

TEST(Cli, SceneFileWithATrackBuildsAndRuns) {
    const std::string file = std::string(VEXA_TEST_DATA) + "/app/oval_scene.json";
    const Result r = run("--headless --frames 10 --prefs " + tempPrefs("oval") + " --scene-file " + file);
    EXPECT_EQ(r.status, 0) << r.out;
}

TEST(Cli, VersionNamesTheCommitOfTheBuild) {
    const Result r = run("--version");
    ASSERT_EQ(r.status, 0) << r.out;
    // The anchors make the pattern cover the whole output, for example: vexa-racer 1.2.3 (commit
    // 0123456789ab).
    EXPECT_TRUE(std::regex_search(r.out, std::regex(R"(^vexa-racer \d+\.\d+\.\d+ \(commit [0-9a-z.-]+\)\n$)"))) << r.out;
    // From a checkout, the commit is the one the sources are at.
    const std::string git = "git -C " + std::string(VEXA_SOURCE_DIR) + " rev-parse --short=12 HEAD 2>/dev/null";
    // Outside a checkout, or without git, the command prints nothing to read and the comparison is
    // left out.
    if (FILE* p = popen(git.c_str(), "r")) {
        char head[64] = {};
        const bool got = std::fgets(head, sizeof head, p) != nullptr;
        pclose(p);
        if (got) {
            // Taking 12 characters leaves off the line break that fgets keeps.
            EXPECT_NE(r.out.find(std::string(head, 12)), std::string::npos) << r.out;
        }
    }
}

TEST(Cli, NoSoundRunsSilently) {
    const Result r = run("--headless --no-sound --frames 5 --prefs " + tempPrefs("quiet"));
    EXPECT_EQ(r.status, 0) << r.out;
}
