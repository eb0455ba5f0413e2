#pragma once
// A track's stored best times: records of four fields each followed by ",": name, time in ms,
// an empty lap field and the time again ("AB,7,,7,").
#include <string>
#include <string_view>
#include <vector>

namespace vexa_game {

// One record, as the table sorts it.
struct PlayerScoreCompare {
    std::string name;
    std::string score;  // the time field, ms
    std::string _loop;  // the lap field
    int total = 0;      // field 4 parsed, ms

    // 1 when compared with nothing, else this total minus the other's: the fastest sorts first.
    int CompareTo(const PlayerScoreCompare* other) const;
};

// The records of a stored table in stored order. The table is outside input (the store can be
// edited), so a record whose time fields are not integers, or that is cut short, is skipped.
std::vector<PlayerScoreCompare> parseBestTimes(std::string_view stored);

// The records sorted fastest first; equal times keep their stored order.
std::vector<PlayerScoreCompare> sortedBestTimes(std::string_view stored);

// One record to append. A "," in the name is dropped, so the record never splits in two.
std::string bestTimeRecord(std::string_view name, int ms);

// A decimal integer in int range, sign allowed, nothing else around it.
bool parseDecimalInt(std::string_view text, int& value);

// "mm:ss:fff" of a time in ms: 83500 gives 01:23:500, 600000 gives 10:00:000; below 0 shows 0.
std::string formatBestTime(int ms);

} // namespace vexa_game
