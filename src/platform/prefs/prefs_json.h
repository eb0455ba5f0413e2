#pragma once

#include "platform/assets/data_file_error.h"
#include "platform/prefs/pref_store.h"

#include <nlohmann/json_fwd.hpp>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vexa {

// {"key": ..., "type": "int"|"float"|"string", "value": ...}. Throws std::runtime_error for a
// value JSON can't hold (a non-finite float, a string that is not UTF-8).
nlohmann::json prefEntryToJson(const PrefEntry& entry);

// The export format: {"version": 1, "prefs": [entry, ...]}, pretty-printed.
std::string prefsToJson(const std::vector<PrefEntry>& entries);

// Checks the whole text before returning anything: shape, types, ranges and that no key or
// object member appears twice. `file` only names the source in DataFileErrors.
std::vector<PrefEntry> prefsFromJson(std::string_view text, const std::string& file);

} // namespace vexa
