#pragma once
// Preference files the benchmarks make for themselves.
#include <filesystem>
#include <string>

namespace vexa_bench {

// The store keeps journal files beside its database; a fresh run removes them with it,
// or the next open finds journals without their database and moves them aside.
inline void removePrefsFile(const std::filesystem::path& file) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        std::filesystem::remove(file.string() + suffix, ec);
}

} // namespace vexa_bench
