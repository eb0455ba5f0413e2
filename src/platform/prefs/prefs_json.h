#pragma once

#include "platform/assets/data_file_error.h"
#include "platform/prefs/pref_store.h"

#include <nlohmann/json_fwd.hpp>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vexa {

// {"key": ..., "type": "int"|"float"|"string", "value": ...}. A value JSON cannot hold (only a
// store written by another tool has one: text that is not UTF-8, a float that is not finite) is
// written in a form import reads back: U+FFFD for each bad byte, the nearest finite float
// (0 for NaN); each such entry adds one to *adjusted.
nlohmann::json prefEntryToJson(const PrefEntry& entry, std::size_t* adjusted = nullptr);
// One line saying how many entries were written so, or "" for none.
std::string adjustedNote(std::size_t adjusted);

// The export format: {"version": 1, "prefs": [entry, ...]}, pretty-printed.
std::string prefsToJson(const std::vector<PrefEntry>& entries, std::size_t* adjusted = nullptr);

// Checks the whole text before returning anything: shape, types, ranges and that no key or
// object member appears twice. `file` only names the source in DataFileErrors.
std::vector<PrefEntry> prefsFromJson(std::string_view text, const std::string& file);

} // namespace vexa
