#pragma once

#include "platform/prefs/pref_store.h"

#include <nlohmann/json_fwd.hpp>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vexa {

// A prefs file that can't be imported: the file, the place (a JSON pointer, or line and column
// for bad syntax) and what was expected, in one line.
class PrefsFormatError : public std::runtime_error {
public:
    PrefsFormatError(std::string file, std::string place, const std::string& problem);
    const std::string& file() const { return file_; }
    const std::string& place() const { return place_; }

private:
    std::string file_;
    std::string place_;
};

// {"key": ..., "type": "int"|"float"|"string", "value": ...}. Throws std::runtime_error for a
// value JSON can't hold (a non-finite float, a string that is not UTF-8).
nlohmann::json prefEntryToJson(const PrefEntry& entry);

// The export format: {"version": 1, "prefs": [entry, ...]}, pretty-printed.
std::string prefsToJson(const std::vector<PrefEntry>& entries);

// Checks the whole text before returning anything: shape, types, ranges and that no key or
// object member appears twice. `file` only names the source in errors.
std::vector<PrefEntry> prefsFromJson(std::string_view text, const std::string& file);

} // namespace vexa
