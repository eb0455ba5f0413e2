#include "platform/audio/wav_writer.h"

#include "platform/audio/audio_clip.h"

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <vector>

#include <fmt/format.h>
#include <unistd.h>

namespace vexa {
namespace {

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
    put32(bytes, rate * channels * 2);
    put16(bytes, static_cast<std::uint16_t>(channels * 2));
    put16(bytes, 16);
    putTag(bytes, "data");
    put32(bytes, static_cast<std::uint32_t>(dataBytes));
    for (std::int16_t s : pcm) put16(bytes, static_cast<std::uint16_t>(s));

    std::filesystem::path tmp = path;
    tmp += ".tmp";
    std::FILE* f = std::fopen(tmp.c_str(), "wb");
    if (!f) return fail(error, fmt::format("{}: cannot create: {}", tmp.string(), std::strerror(errno)));
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size() &&
                         std::fflush(f) == 0 && ::fsync(fileno(f)) == 0;
    const int writeErrno = errno;
    const bool closed = std::fclose(f) == 0;
    std::error_code ignored;
    if (!written || !closed) {
        std::filesystem::remove(tmp, ignored);
        return fail(error, fmt::format("{}: write failed: {}", tmp.string(), std::strerror(writeErrno)));
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) {
        std::filesystem::remove(tmp, ignored);
        return fail(error, fmt::format("{}: cannot rename into place: {}", path.string(), ec.message()));
    }
    return true;
}

} // namespace vexa
