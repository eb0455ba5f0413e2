/*
 * Checks how PCM clips are built, measured and converted, then that a clip written to disk reads
 * back unchanged. The clip tests build from float samples, int16 samples or a deferred recipe and
 * compare length, single samples and error text with values worked out by hand. The writer tests
 * send a clip through writeWav into a temporary folder, and readWav parses the bytes without using
 * the library, so a mistake in the writer cannot cancel itself out in the reader.
 */
#include "platform/audio/audio_clip.h"
#include "platform/audio/wav_writer.h"
#include "platform/prefs/prefs_test_util.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace vexa {
namespace {

TEST(AudioClip, KeepsLayoutAndLength) {
    const AudioClip mono = AudioClip::fromFloat("m", 22050, 1, std::vector<float>(11025, 0.25f));
    EXPECT_EQ(mono.name(), "m");
    EXPECT_EQ(mono.channels(), 1);
    EXPECT_EQ(mono.format(), SampleFormat::Float32);
    EXPECT_EQ(mono.frameCount(), 11025u);
    // Length is frames over rate: 11025 / 22050 = 0.5 s.
    EXPECT_FLOAT_EQ(mono.length(), 0.5f);
    EXPECT_FLOAT_EQ(mono.sample(10), 0.25f);

    // Stereo int16, interleaved: frame 1 is (16384, -32768).
    const AudioClip stereo = AudioClip::fromInt16("s", 8000, 2, {0, 0, 16384, -32768, 1, 2});
    EXPECT_EQ(stereo.format(), SampleFormat::Int16);
    EXPECT_EQ(stereo.frameCount(), 3u);
    EXPECT_FLOAT_EQ(stereo.length(), 3.0f / 8000.0f);
    // Int16 samples read back as value / 32768, so 16384 gives 0.5 and -32768 gives exactly -1.
    EXPECT_FLOAT_EQ(stereo.sample(1, 0), 0.5f);
    EXPECT_FLOAT_EQ(stereo.sample(1, 1), -1.0f);
    EXPECT_TRUE(AudioClip().empty());
}

TEST(AudioClip, RejectsLayoutsThatAreNotPlayablePcm) {
    struct Case {
        int rate, channels;
        std::size_t samples;
        const char* expected;
    };
    // Each row breaks one rule. Nine samples divide evenly by 3 channels, so that row can fail
    // only on the channel count, while 5 samples over 2 channels leave half a frame.
    const Case cases[] = {
        {0, 1, 10, "sample rate 0"}, {-44100, 1, 10, "sample rate -44100"}, {22050, 3, 9, "3 channels"},
        {22050, 0, 0, "0 channels"}, {22050, 2, 5, "whole number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        try {
            AudioClip::fromFloat("bad clip", c.rate, c.channels, std::vector<float>(c.samples));
            ADD_FAILURE() << "accepted";
        } catch (const std::invalid_argument& e) {
            // The message has to carry both the clip's name and the offending value, so that a bad
            // asset can be found from the log alone.
            const std::string what = e.what();
            EXPECT_NE(what.find("'bad clip'"), std::string::npos) << what;
            EXPECT_NE(what.find(c.expected), std::string::npos) << what;
        }
    }
}

TEST(AudioClip, DeferredClipMakesItsSamplesOnceOnTheFirstRead) {
    int made = 0;
    const AudioClip c = AudioClip::deferred("later", 1000, 2, 3, [&] {
        ++made;
        return std::vector<float>{0, 0, 0.5f, -0.5f, 1, 1};
    });
    // Announced as 3 frames of 2 channels at 1000 Hz, so the frame count and the length of 3 /
    // 1000 s are known before the recipe has run.
    EXPECT_EQ(c.frameCount(), 3u);
    EXPECT_FLOAT_EQ(c.length(), 0.003f);
    EXPECT_FALSE(c.empty());
    EXPECT_FALSE(c.samplesMade());
    EXPECT_EQ(made, 0);
    // Frame 1, channel 1 is interleaved index 1 * 2 + 1 = 3. This read is what runs the recipe;
    // the two conversions after it reuse the stored samples, which keeps the counter at 1.
    EXPECT_FLOAT_EQ(c.sample(1, 1), -0.5f);
    EXPECT_EQ(c.toInt16().size(), 6u);
    EXPECT_EQ(c.floatSamples().size(), 6u);
    EXPECT_TRUE(c.samplesMade());
    EXPECT_EQ(made, 1);

    // A recipe that gives another length than it announced is a fault in the recipe.
    const AudioClip wrong = AudioClip::deferred("short", 1000, 1, 4, [] { return std::vector<float>(3); });
    // Four mono frames were announced and three arrive. The mismatch can only show when the recipe
    // runs, so the read throws and not the call to deferred.
    try {
        (void)wrong.floatSamples();
        ADD_FAILURE() << "accepted";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("'short'"), std::string::npos) << e.what();
    }
    // The layout is checked at once, without waiting for a read. Twelve samples would fit 4 frames
    // of 3 channels, so the channel count is the only thing wrong.
    EXPECT_THROW(AudioClip::deferred("bad", 1000, 3, 4, [] { return std::vector<float>(12); }),
                 std::invalid_argument);
}

TEST(AudioClip, ConvertsFloatToInt16WithClampingAndSilentNan) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const AudioClip c = AudioClip::fromFloat("c", 100, 1, {0.0f, 1.0f, -1.0f, 2.0f, -3.0f, 0.5f, nan});
    // Values are clamped to -1..1 and scaled by 32767, not the 32768 used for reading, so -1 and
    // -3 both end at -32767. Half scale is 16383.5 and rounds to 16384.
    const std::vector<std::int16_t> expected = {0, 32767, -32767, 32767, -32767, 16384, 0};
    EXPECT_EQ(c.toInt16(), expected);
}

// Reads back what writeWav wrote: the canonical 44-byte header, then PCM.
struct Wav {
    std::string riff, wave, fmt, data;
    std::uint16_t format = 0, channels = 0, bits = 0;
    std::uint32_t rate = 0, dataBytes = 0;
    std::vector<std::int16_t> samples;
};

Wav readWav(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> b((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Wav w;
    // A missing or cut-off file gives a default Wav, whose empty tags fail the comparisons in the
    // test instead of indexing past the buffer.
    if (b.size() < 44) return w;
    // WAV stores numbers low byte first, so they are put together byte by byte and the result does
    // not depend on the host's byte order.
    auto u16 = [&](std::size_t at) { return static_cast<std::uint16_t>(b[at] | (b[at + 1] << 8)); };
    auto u32 = [&](std::size_t at) { return static_cast<std::uint32_t>(u16(at) | (u16(at + 2) << 16)); };
    auto tag = [&](std::size_t at) {
        return std::string(b.begin() + static_cast<long>(at), b.begin() + static_cast<long>(at) + 4);
    };
    w.riff = tag(0);
    w.wave = tag(8);
    w.fmt = tag(12);
    w.format = u16(20);
    w.channels = u16(22);
    w.rate = u32(24);
    w.bits = u16(34);
    w.data = tag(36);
    w.dataBytes = u32(40);
    // Stops before a lone last byte, which cannot form a 16-bit sample.
    for (std::size_t at = 44; at + 1 < b.size(); at += 2)
        w.samples.push_back(static_cast<std::int16_t>(u16(at)));
    return w;
}

TEST(WavWriter, WritesPcm16ThatReadsBack) {
    const test::TempDir dir;
    const AudioClip clip = AudioClip::fromFloat("st", 22050, 2, {0.0f, 0.5f, -0.5f, 1.0f});
    const auto path = dir / "st.wav";
    std::string error;
    ASSERT_TRUE(writeWav(clip, path, &error)) << error;
    EXPECT_EQ(dir.names(), std::vector<std::string>{"st.wav"}) << "no temporary file stays";

    const Wav w = readWav(path);
    EXPECT_EQ(w.riff, "RIFF");
    EXPECT_EQ(w.wave, "WAVE");
    EXPECT_EQ(w.fmt, "fmt ");
    EXPECT_EQ(w.data, "data");
    EXPECT_EQ(w.format, 1);
    EXPECT_EQ(w.channels, 2);
    EXPECT_EQ(w.rate, 22050u);
    EXPECT_EQ(w.bits, 16);
    // Two stereo frames are 4 samples of 2 bytes each.
    EXPECT_EQ(w.dataBytes, 8u);
    EXPECT_EQ(w.samples, (std::vector<std::int16_t>{0, 16384, -16384, 32767}));
}

TEST(WavWriter, ReportsAPathItCannotWrite) {
    const AudioClip clip = AudioClip::fromFloat("x", 22050, 1, {0.0f});
    const std::filesystem::path path = "/nonexistent-vexa-dir/sub/x.wav";
    std::string error;
    EXPECT_FALSE(writeWav(clip, path, &error));
    // The error names the whole path, which is what a user needs to see which write failed.
    EXPECT_NE(error.find("/nonexistent-vexa-dir/sub/x.wav"), std::string::npos) << error;
    EXPECT_FALSE(writeWav(clip, path)); // no error string wanted: still just false
}

} // namespace
} // namespace vexa
