/*
 * Gives the prefs tests a throwaway folder, whole-file reads and writes, and a recorder for store
 * messages.
 */
#pragma once

#include "platform/prefs/pref_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace vexa::test {

// A fresh folder under the system temp folder, removed with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vexa-prefs-XXXXXX").string();
        // mkdtemp replaces the X's in place, so pattern must be writable and holds the real name
        // afterwards.
        if (!mkdtemp(pattern.data())) ADD_FAILURE() << "cannot create a temp folder";
        path_ = pattern;
    }
    ~TempDir() {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // The first of two copies to die would delete the folder under the other.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (const auto& e : std::filesystem::directory_iterator(path_)) all.push_back(e.path().filename().string());
        // The directory iterator promises no order, and callers compare whole lists.
        std::sort(all.begin(), all.end());
        return all;
    }

private:
    std::filesystem::path path_;
};

inline std::string readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// Collects the store's message lines.
struct Messages {
    std::vector<std::string> lines;
    PrefMessage sink() {
        // Captures this, so the Messages object must neither move nor die while a store can still
        // call the sink.
        return [this](const std::string& line) { lines.push_back(line); };
    }
};

} // namespace vexa::test
