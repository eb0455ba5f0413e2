#pragma once

#include <filesystem>
#include <string_view>

namespace vexa {

// Replaces `file` with `data` so that a reader (or a crash) sees either the old file or the
// whole new one: a temporary file in the same folder is written, synced and renamed over it.
// The folder must exist. Throws std::runtime_error naming the file and the failed step.
void writeFileAtomically(const std::filesystem::path& file, std::string_view data);

} // namespace vexa
