/*
 * Converts between the stored comma-separated table and records in memory. parseBestTimes() splits
 * and checks the text, sortedBestTimes() orders what it returns, and bestTimeRecord() writes the
 * same four-field form for one record.
 */
#include "race/best_times.h"

#include <algorithm>
#include <charconv>
#include <climits>

#include <fmt/format.h>

namespace vexa_game {

int PlayerScoreCompare::CompareTo(const PlayerScoreCompare* other) const {
    if (!other) return 1;
    const long long d = static_cast<long long>(total) - other->total;  // stored times can be any int
    // The difference is clamped before narrowing: 2147483647 against -1 gives 2147483648, returned
    // as 2147483647.
    return static_cast<int>(std::clamp<long long>(d, INT_MIN, INT_MAX));
}

bool parseDecimalInt(std::string_view text, int& value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // Both tests are needed: "12x" parses as 12 without an error but stops before the end.
    return ec == std::errc() && ptr == end;
}

std::vector<PlayerScoreCompare> parseBestTimes(std::string_view stored) {
    std::vector<std::string_view> fields;
    size_t from = 0;
    for (size_t comma = stored.find(','); comma != std::string_view::npos; comma = stored.find(',', from)) {
        fields.push_back(stored.substr(from, comma - from));
        from = comma + 1;
    }
    fields.push_back(stored.substr(from));  // after the last ",": empty in a sound table

    std::vector<PlayerScoreCompare> records;
    // "AB,7,,7," splits into five pieces; i = 0 reads the record and i = 4 stops, because the last
    // piece has nothing after it.
    for (size_t i = 0; i + 1 < fields.size(); i += 4) {
        if (i + 3 >= fields.size()) break;  // a record cut short
        int shown = 0;
        PlayerScoreCompare r{std::string(fields[i]), std::string(fields[i + 1]), std::string(fields[i + 2]), 0};
        // The first time field is parsed only as a check; r.score keeps its text.
        if (!parseDecimalInt(fields[i + 3], r.total) || !parseDecimalInt(fields[i + 1], shown)) continue;
        records.push_back(std::move(r));
    }
    return records;
}

std::vector<PlayerScoreCompare> sortedBestTimes(std::string_view stored) {
    std::vector<PlayerScoreCompare> records = parseBestTimes(stored);
    std::stable_sort(records.begin(), records.end(),
                     [](const PlayerScoreCompare& a, const PlayerScoreCompare& b) { return a.total < b.total; });
    return records;
}

std::string bestTimeRecord(std::string_view name, int ms) {
    std::string clean;
    std::copy_if(name.begin(), name.end(), std::back_inserter(clean), [](char c) { return c != ','; });
    return fmt::format("{},{},,{},", clean, ms, ms);
}

std::string formatBestTime(int ms) {
    ms = std::max(ms, 0);
    // Minutes are not wrapped into hours: 6000000 gives 100:00:000.
    return fmt::format("{:02}:{:02}:{:03}", ms / 60000, ms / 1000 % 60, ms % 1000);
}

} // namespace vexa_game
