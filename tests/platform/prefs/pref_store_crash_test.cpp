#include "platform/prefs/pref_store.h"

#include "platform/prefs/prefs_test_util.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <random>
#include <thread>

#include <sqlite3.h>

#include <sys/wait.h>
#include <unistd.h>

namespace vexa {
namespace {

constexpr int kKeysPerFrame = 8;

std::string frameKey(int frame) { return "f" + std::to_string(frame); }
std::string slotKey(int slot) { return "k" + std::to_string(slot); }

// The child: frames forever, each writing its number everywhere and one new key, committing
// at the end of the frame and then reporting the frame through the pipe.
[[noreturn]] void runFrames(const std::filesystem::path& file, int report) {
    PrefStore store = PrefStore::open(file, [](const std::string&) { _exit(3); });
    for (int frame = store.getInt("frame") + 1;; ++frame) {
        store.setInt("frame", frame);
        for (int slot = 0; slot < kKeysPerFrame; ++slot) store.setInt(slotKey(slot), frame);
        store.setInt(frameKey(frame), frame);
        if (!store.commit()) _exit(4);
        if (write(report, &frame, sizeof frame) != sizeof frame) _exit(5);
    }
}

// Kills a writer at a random point of a frame, again and again on the same file, and checks
// that every reported frame survived and that no frame landed in part.
TEST(PrefStoreCrash, KilledWriterLosesAtMostTheFrameInFlight) {
    test::TempDir dir;
    const auto file = dir / "prefs.sqlite";
    const unsigned seed = std::random_device()();
    SCOPED_TRACE(testing::Message() << "seed " << seed);
    std::mt19937 random(seed);

    int reported = 0;
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(testing::Message() << "round " << round);
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            runFrames(file, pipeFds[1]);
        }
        close(pipeFds[1]);

        const int wanted = std::uniform_int_distribution<int>(1, 15)(random);
        for (int n = 0; n < wanted; ++n) {
            int frame = 0;
            if (read(pipeFds[0], &frame, sizeof frame) != sizeof frame) break;
            reported = frame;
        }
        usleep(std::uniform_int_distribution<unsigned>(0, 3000)(random)); // land somewhere inside a frame
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        for (int frame = 0; read(pipeFds[0], &frame, sizeof frame) == sizeof frame;) reported = frame;
        close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer stopped on its own, exit " << WEXITSTATUS(status);

        test::Messages messages;
        PrefStore store = PrefStore::open(file, messages.sink());
        ASSERT_TRUE(messages.lines.empty()) << messages.lines.front();
        ASSERT_TRUE(store.persistent());
        const int frame = store.getInt("frame");
        EXPECT_GE(frame, reported) << "a reported frame was lost";
        EXPECT_LE(frame, reported + 1) << "only the frame in flight may be unreported";
        for (int slot = 0; slot < kKeysPerFrame; ++slot) EXPECT_EQ(store.getInt(slotKey(slot), -1), frame);
        for (int f = 1; f <= frame; ++f) EXPECT_EQ(store.getInt(frameKey(f), -1), f);
        EXPECT_FALSE(store.hasKey(frameKey(frame + 1)));
        EXPECT_EQ(store.entries().size(), static_cast<std::size_t>(1 + kKeysPerFrame + frame));
        reported = frame;
    }
    EXPECT_GT(reported, 0);
}

// Starts several instances at the same moment on `file`, each writing a key of its own and
// committing, then checks that every instance had the one shared file (none fell back to
// memory or logged a message), that every key landed, and that nothing was moved aside.
void startTogetherAndCheck(const test::TempDir& dir, const std::filesystem::path& file) {
    constexpr int kInstances = 8;
    int gate[2];
    ASSERT_EQ(pipe(gate), 0);
    std::vector<pid_t> children;
    for (int n = 0; n < kInstances; ++n) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(gate[1]);
            char go = 0;
            if (read(gate[0], &go, 1) != 0) _exit(6); // all start when the gate closes
            PrefStore store = PrefStore::open(file, [](const std::string& line) {
                std::fprintf(stderr, "instance: %s\n", line.c_str()); // the parent's log shows why
                _exit(3);
            });
            if (!store.persistent()) _exit(4);
            store.setInt(slotKey(n), n + 1);
            _exit(store.commit() ? 0 : 5);
        }
        children.push_back(child);
    }
    close(gate[0]);
    close(gate[1]);
    for (pid_t child : children) {
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
            << "an instance failed, status " << status << " (3: it logged a message)";
    }
    test::Messages messages;
    PrefStore store = PrefStore::open(file, messages.sink());
    EXPECT_TRUE(messages.lines.empty()) << messages.lines.front();
    for (int n = 0; n < kInstances; ++n) EXPECT_EQ(store.getInt(slotKey(n)), n + 1) << slotKey(n);
    for (const std::string& name : dir.names())
        EXPECT_TRUE(name.rfind("prefs.sqlite", 0) == 0 && name.find(".damaged") == std::string::npos &&
                    name.find(".new-") == std::string::npos)
            << name;
}

// Several instances started at the same moment on a store that does not exist yet: each one
// opens the same file, nobody takes another's half-made file for a damaged one, and every
// instance's keys land.
TEST(PrefStoreCrash, InstancesStartingTogetherShareOneNewFile) {
    test::TempDir dir;
    startTogetherAndCheck(dir, dir / "prefs.sqlite");
}

// A 0-byte store (a crash right after creating it) opened by several instances at once: they
// all end up on one shared file, as with a missing one.
TEST(PrefStoreCrash, InstancesStartingTogetherOnAnEmptyFileShareOneFile) {
    test::TempDir dir;
    const auto file = dir / "prefs.sqlite";
    test::writeBytes(file, "");
    startTogetherAndCheck(dir, file);
}

// A store still in rollback-journal mode (made before WAL, or rewritten by another tool) is
// switched to WAL on open; while another instance is writing it, the switch waits its turn
// instead of leaving the store in memory.
TEST(PrefStoreCrash, SwitchToWalWaitsForAnotherInstancesWrite) {
    test::TempDir dir;
    const auto file = dir / "prefs.sqlite";
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    sqlite3_busy_timeout(other, 1000);
    ASSERT_EQ(sqlite3_exec(other,
                           "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL "
                           "CHECK (type IN (1, 2, 3)), value ANY) STRICT, WITHOUT ROWID;"
                           "INSERT INTO prefs VALUES ('kept', 1, 7); PRAGMA user_version = 1;"
                           "BEGIN IMMEDIATE; INSERT INTO prefs VALUES ('late', 1, 8);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    int committed = -1;
    std::thread writer([other, &committed] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        committed = sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(other);
    });
    test::Messages messages;
    PrefStore store = PrefStore::open(file, messages.sink());
    writer.join();
    ASSERT_EQ(committed, SQLITE_OK);
    ASSERT_TRUE(messages.lines.empty()) << messages.lines.front();
    ASSERT_TRUE(store.persistent());
    EXPECT_EQ(store.getInt("kept"), 7);
    store.setInt("mine", 9);
    EXPECT_TRUE(store.commit());

    PrefStore reopened = PrefStore::open(file, messages.sink());
    EXPECT_TRUE(messages.lines.empty()) << messages.lines.front();
    for (auto [key, value] : {std::pair{"kept", 7}, {"late", 8}, {"mine", 9}})
        EXPECT_EQ(reopened.getInt(key), value) << key;
}

} // namespace
} // namespace vexa
