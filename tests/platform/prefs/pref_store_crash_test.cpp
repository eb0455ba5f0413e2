#include "platform/prefs/pref_store.h"

#include "platform/prefs/prefs_test_util.h"

#include <gtest/gtest.h>

#include <csignal>
#include <random>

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

} // namespace
} // namespace vexa
