/*
 * Turns an audio clip into the bytes of a WAV file and puts them on disk. The clip's samples are
 * converted to 16-bit values and checked for size, then a 44-byte header and the samples are built
 * up in one buffer, which writeFileAtomically stores in a single call. A runtime error from that
 * call becomes a false return with an optional message.
 */
#include "platform/audio/wav_writer.h"

#include "platform/audio/audio_clip.h"
#include "platform/core/atomic_write.h"

#include <cstdint>
#include <stdexcept>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace vexa {
namespace {

// Low byte first, since WAV numbers are little-endian whatever the host's byte order: 0x1234 goes
// out as 34 12.
void put16(std::vector<unsigned char>& out, std::uint16_t v) {
    out.push_back(static_cast<unsigned char>(v & 0xff));
    out.push_back(static_cast<unsigned char>(v >> 8));
}

void put32(std::vector<unsigned char>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>((v >> (8 * i)) & 0xff));
}

void putTag(std::vector<unsigned char>& out, const char* tag) {
    out.insert(out.end(), tag, tag + 4);
}

bool fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

} // namespace

bool writeWav(const AudioClip& clip, const std::filesystem::path& path, std::string* error) {
    const std::vector<std::int16_t> pcm = clip.toInt16();
    const std::uint64_t dataBytes = pcm.size() * 2;
    // The RIFF size field holds 36 header bytes plus the data in 32 bits, so a larger sum would
    // wrap around.
    if (dataBytes > 0xffffffffu - 36)
        return fail(error,
                    fmt::format("{}: clip '{}' is too long for a WAV file", path.string(), clip.name()));

    const auto channels = static_cast<std::uint16_t>(clip.channels());
    const auto rate = static_cast<std::uint32_t>(clip.sampleRate());
    std::vector<unsigned char> bytes;
    bytes.reserve(44 + dataBytes);
    putTag(bytes, "RIFF");
    put32(bytes, static_cast<std::uint32_t>(36 + dataBytes));
    putTag(bytes, "WAVE");
    putTag(bytes, "fmt ");
    put32(bytes, 16);
    put16(bytes, 1); // PCM
    put16(bytes, channels);
    put32(bytes, rate);
    // Bytes per second, then bytes per sample frame: 44100 Hz stereo gives 176400 and 4.
    put32(bytes, rate * channels * 2);
    put16(bytes, static_cast<std::uint16_t>(channels * 2));
    put16(bytes, 16);
    putTag(bytes, "data");
    put32(bytes, static_cast<std::uint32_t>(dataBytes));
    for (std::int16_t s : pcm) put16(bytes, static_cast<std::uint16_t>(s));

    try {
        const std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
        writeFileAtomically(path, data);
    } catch (const std::runtime_error& e) {
        return fail(error, e.what());
    }
    return true;
}

} // namespace vexa
