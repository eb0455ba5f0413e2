#pragma once
#include <filesystem>
#include <string>

namespace vexa {

class AudioClip;

// Writes the clip as a 16-bit PCM WAV file (a developer's tool: listen to or
// measure the synthesised sounds), atomically: a reader sees the old file or
// the whole new one. On failure returns false and, if asked, says why.
bool writeWav(const AudioClip& clip, const std::filesystem::path& path, std::string* error = nullptr);

} // namespace vexa
