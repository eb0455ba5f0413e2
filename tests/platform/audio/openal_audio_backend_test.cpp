// OpenAL Soft reads its driver choice (ALSOFT_DRIVERS, ALSOFT_CONF) once per
// process, so every case runs in a child process of its own with the
// environment it needs. No sound card is needed: the null driver ("No Output")
// and the wave-file writer run anywhere.
#include "audio_test_util.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/openal_audio_backend.h"
#include "platform/core/log.h"
#include "platform/prefs/prefs_test_util.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace vexa {
namespace {

// Exit code for a case this machine cannot run; it differs from the 0 and 1 that the bodies return
// for passed and failed.
constexpr int kSkip = 77;

// The code stays -1 when the child did not exit by itself, for example after a crash.
struct ChildResult {
    int code = -1;
    std::string output;
};

// The body returns 0 (passed), kSkip or anything else (failed) and explains itself in out.
ChildResult runInChild(const std::vector<std::pair<std::string, std::string>>& env,
                       const std::function<int(std::string& out)>& body) {
    // The child writes its explanation to fds[1] and the parent reads it from fds[0].
    int fds[2];
    if (::pipe(fds) != 0) return {-1, "pipe failed"};
    // Empties the output buffers before the fork; otherwise the child would hold a copy of the
    // pending text and it could be printed twice.
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid < 0) return {-1, "fork failed"};
    if (pid == 0) {
        ::close(fds[0]);
        // Set in the child only, and before the body first touches OpenAL. The parent's
        // environment stays as it was for the next case.
        for (const auto& [k, v] : env) ::setenv(k.c_str(), v.c_str(), 1);
        std::string out;
        // Stays 1 if the body throws, so an exception counts as a failure.
        int code = 1;
        try {
            code = body(out);
        } catch (const std::exception& e) {
            out += std::string("exception: ") + e.what();
        }
        ssize_t ignored = ::write(fds[1], out.data(), out.size());
        (void)ignored;
        ::close(fds[1]);
        ::_exit(code);
    }
    ::close(fds[1]);
    // The parent has closed its own write end by now, without which read would never report the
    // end of the data. Reading comes before waitpid so that a child with more output than the pipe
    // holds is not left blocked.
    ChildResult r;
    char buf[4096];
    ssize_t n;
    while ((n = ::read(fds[0], buf, sizeof buf)) > 0) r.output.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal has no exit code and is reported as -1, which the macro treats as
    // a failure.
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

// A macro and not a function, because GTEST_SKIP returns from the function it stands in, and that
// has to be the test itself. The argument is bound to a reference so that the child runs only
// once.
#define EXPECT_CHILD_PASSES(result)                                                                          \
    do {                                                                                                     \
        const ChildResult& r_ = (result);                                                                    \
        if (r_.code == kSkip) GTEST_SKIP() << r_.output;                                                     \
        EXPECT_EQ(r_.code, 0) << r_.output;                                                                  \
    } while (0)

void sleepFor(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

// The mixer runs on its own thread, which a loaded machine may hold back: polls for up to
// five seconds instead of trusting one short sleep.
template <typename Condition>
bool eventually(Condition condition) {
    // 500 tries with 0.01 s between them make the five seconds; a condition that is met early
    // returns early.
    for (int i = 0; i < 500; ++i) {
        if (condition()) return true;
        sleepFor(0.01);
    }
    // One last look, since the condition may have come true during the final sleep.
    return condition();
}

// A config for OpenAL Soft in the test's folder; returns its path.
std::filesystem::path writeConfig(const test::TempDir& dir, const std::string& text) {
    const auto path = dir / "alsoft.conf";
    // The temporary stream closes at the end of this statement, so the text is on disk before a
    // child reads it.
    std::ofstream(path) << text;
    return path;
}

TEST(OpenAlBackend, NullDeviceKeepsSourceStateLikeTheNullBackend) {
    const test::TempDir dir;
    const auto conf = writeConfig(dir, "[general]\ndrivers = null\n");
    EXPECT_CHILD_PASSES(
        runInChild({{"ALSOFT_DRIVERS", "null"}, {"ALSOFT_CONF", conf.string()}}, [](std::string& out) {
            std::string error;
            auto al = OpenAlAudioBackend::open("", &error);
            // A build of the library without this driver is no fault of the backend, so the case
            // is skipped with the reason.
            if (!al) {
                out = "OpenAL Soft opens no null device here: " + error;
                return kSkip;
            }
            // Stores the reason for the parent to print and returns the failing code, so a check
            // can report and leave in one statement.
            auto fail = [&](const std::string& what) {
                out = what;
                return 1;
            };
            if (al->name().find("OpenAL Soft") == std::string_view::npos)
                return fail("name: " + std::string(al->name()));

            // Five seconds outlast the waits around the pause checks, so this voice cannot end by
            // itself and look like a failure. The short clip is there for the checks on ending and
            // looping.
            const AudioClip longClip = test::toneClip(5.0f, "long", 22050, 220);
            const AudioClip shortClip = test::toneClip(0.1f, "short", 22050, 220);
            const VoiceId v = al->createVoice();
            al->setClip(v, &longClip);
            al->setVolume(v, 0.5f);
            al->setSpatial(v, Vector3(2, 0, 5), 0.5f);
            al->setDistances(v, 1, 100);
            al->setListenerPose(Vector3(0, 0, 1), Quaternion::identity());
            al->setListenerGain(0.8f);
            al->play(v);
            if (!al->isPlaying(v)) return fail("not playing after play");
            // The state changes at once, but the position moves only when the mixer thread has
            // run, so it is polled.
            if (!eventually([&] { return al->time(v) > 0.0f; })) return fail("playback position does not advance");

            al->pause(v);
            if (al->isPlaying(v) || !al->isPaused(v)) return fail("pause");
            const float held = al->time(v);
            sleepFor(0.1);
            // Compared exactly: a paused source must not move at all, even over 0.1 s.
            if (al->time(v) != held) return fail("pause does not hold the position");
            al->resume(v);
            if (!al->isPlaying(v)) return fail("resume");

            al->setListenerPaused(true); // the whole listener: sources keep playing state
            if (!al->isPlaying(v)) return fail("listener pause stopped the source");
            const float listenerHeld = al->time(v);
            sleepFor(0.1);
            // The listener's pause gets 0.03 s of tolerance, well below the 0.1 s that would pass
            // if the clock were still running.
            if (std::abs(al->time(v) - listenerHeld) > 0.03f) return fail("listener pause does not hold");
            al->setListenerPaused(false);

            al->stop(v);
            if (al->isPlaying(v) || al->time(v) != 0.0f) return fail("stop does not rewind");

            const VoiceId once = al->createVoice();
            al->setClip(once, &shortClip);
            al->setPitch(once, 2.0f);
            al->play(once);
            // 0.05 s of real time at pitch 2
            if (!eventually([&] { return !al->isPlaying(once); })) return fail("a short clip did not end");

            const VoiceId looped = al->createVoice();
            al->setClip(looped, &shortClip);
            al->setLoop(looped, true);
            al->play(looped);
            // Three times the length of the clip, so a voice that failed to loop would have ended
            // by now.
            sleepFor(0.3);
            if (!al->isPlaying(looped)) return fail("a looping clip ended");

            // Done while the voice is still playing the clip, the hardest moment to detach it: the
            // voice has to stop before its samples can go.
            al->forgetClip(shortClip);
            if (al->isPlaying(looped)) return fail("forgetting a clip leaves it playing");
            al->destroyVoice(looped);
            al->destroyVoice(looped); // twice is harmless
            al->update(1.0f / 60);
            return 0;
        }));
}

TEST(OpenAlBackend, OpensTheNullDeviceByName) {
    EXPECT_CHILD_PASSES(runInChild({{"ALSOFT_DRIVERS", "null"}}, [](std::string& out) {
        const auto names = OpenAlAudioBackend::deviceNames();
        std::string error;
        auto al = OpenAlAudioBackend::open("No Output", &error);
        if (!al) {
            out = "OpenAL Soft has no \"No Output\" device here: " + error;
            return kSkip;
        }
        // The device's own name has to come back, which shows that the request was followed and no
        // default was opened in its place.
        if (al->deviceName() != "No Output") {
            out = "opened " + al->deviceName();
            return 1;
        }
        // Opening by name must not fall back quietly to another device. The choice to go on
        // without sound belongs to openAudioBackend.
        auto missing = OpenAlAudioBackend::open("No Such Device", &error);
        if (missing || error.find("No Such Device") == std::string::npos) {
            out = "a missing device opened or the error does not name it: " + error;
            return 1;
        }
        return 0;
    }));
}

TEST(OpenAlBackend, WaveWriterRecordsWhatPlays) {
    const test::TempDir dir;
    const auto wav = dir / "out.wav";
    // The output has the clip's own layout, mono at 22050 Hz, and 16-bit samples, which is how the
    // peak search below reads them.
    const auto conf = writeConfig(dir, "[general]\nchannels = mono\nsample-type = int16\nfrequency = 22050\n"
                                       "[wave]\nfile = " +
                                           wav.string() + "\n");
    const ChildResult r =
        runInChild({{"ALSOFT_DRIVERS", "wave"}, {"ALSOFT_CONF", conf.string()}}, [](std::string& out) {
            std::string error;
            auto al = OpenAlAudioBackend::open("", &error);
            if (!al) {
                out = "OpenAL Soft opens no wave writer here: " + error;
                return kSkip;
            }
            const AudioClip clip = test::toneClip(1.0f, "tone", 22050, 440);
            const VoiceId v = al->createVoice();
            al->setClip(v, &clip);
            al->play(v);
            // The wave writer runs in real time, so 0.4 s of sleep should record roughly 0.4 *
            // 22050 = 8820 samples.
            sleepFor(0.4);
            al.reset(); // closing the device finishes the file
            return 0;
        });
    // Checked before the file is opened: if the child skipped, the test ends here and does not
    // complain about a missing file.
    EXPECT_CHILD_PASSES(r);

    std::ifstream in(wav, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A 44-byte header plus 2000 bytes, which is 1000 samples or about 45 ms. The bound is far
    // below the time slept, to allow for a slow machine.
    ASSERT_GT(b.size(), 44u + 2000u) << "wave file too short: " << wav;
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "RIFF");
    // Find the data chunk and the loudest sample in it.
    std::size_t at = 12;
    std::size_t dataStart = 0, dataSize = 0;
    // Chunks follow the 12-byte RIFF header, each with a 4-byte id and a 4-byte size. The header
    // may be longer than 44 bytes, so the data chunk is searched for and not assumed at a fixed
    // place.
    while (at + 8 <= b.size()) {
        const std::string id(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
        const std::size_t size =
            b[at + 4] | (b[at + 5] << 8) | (b[at + 6] << 16) | (static_cast<std::size_t>(b[at + 7]) << 24);
        if (id == "data") {
            dataStart = at + 8;
            // Limited to the bytes that are really there, in case the size in the header is larger
            // than the file.
            dataSize = std::min(size, b.size() - dataStart);
            break;
        }
        // Chunks are padded to an even length, so a size of 3 moves on by 8 + 3 + 1 = 12 bytes.
        at += 8 + size + (size & 1);
    }
    ASSERT_GT(dataSize, 0u) << "no data chunk in " << wav;
    int peak = 0;
    for (std::size_t i = dataStart; i + 1 < dataStart + dataSize; i += 2)
        peak = std::max(peak, std::abs(static_cast<int>(static_cast<std::int16_t>(b[i] | (b[i + 1] << 8)))));
    // The tone peaks at half scale, about 16384. A limit of 3000 leaves room for gain changes in
    // the mixer but still rules out silence.
    EXPECT_GT(peak, 3000) << "the tone did not reach the file";
}

TEST(OpenAlBackend, NoDeviceFallsBackToNullWithOneLogLine) {
    EXPECT_CHILD_PASSES(runInChild({{"ALSOFT_DRIVERS", "null"}}, [](std::string& out) {
        Log log;
        // Captured instead of echoed, so that the lines can be counted and do not mix with the
        // test's output.
        log.setEcho(false);
        log.startCapture();
        auto backend = openAudioBackend(AudioOptions{.sound = true, .device = "No Such Device"}, &log);
        if (backend->name() != "null") {
            out = "opened " + std::string(backend->name());
            return 1;
        }
        // Exactly one line: none would leave the player wondering about the silence, and several
        // would clutter the log for a condition the game can live with.
        if (log.captured().size() != 1 || log.captured()[0].find("without sound") == std::string::npos) {
            out = "expected one line saying the game goes on without sound";
            for (const auto& l : log.captured()) out += "\n  " + l;
            return 1;
        }
        // The game goes on: the fallback takes voices like any backend.
        const VoiceId v = backend->createVoice();
        const AudioClip clip = test::toneClip(1.0f);
        backend->setClip(v, &clip);
        backend->play(v);
        return backend->isPlaying(v) ? 0 : 1;
    }));
}

} // namespace
} // namespace vexa
