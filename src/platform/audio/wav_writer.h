#pragma once
#include <filesystem>
#include <string>

namespace vexa {

class AudioClip;

// Writes the clip as a 16-bit PCM WAV file (a developer's tool: listen to or
// measure the synthesised sounds). Written to a temporary file beside the
// target and renamed over it. On failure returns false and, if asked, says why.
bool writeWav(const AudioClip& clip, const std::filesystem::path& path, std::string* error = nullptr);

} // namespace vexa
