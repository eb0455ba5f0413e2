// A stored best-times table from arbitrary bytes: reading never fails, every record read has
// integer times, and a record written from any name and time reads back as one record.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "race/best_times.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view stored(reinterpret_cast<const char*>(data), size);
    const auto records = vexa_game::sortedBestTimes(stored);
    for (size_t i = 0; i < records.size(); ++i) {
        int ms = 0;
        if (!vexa_game::parseDecimalInt(records[i].score, ms)) std::abort();
        if (i > 0 && records[i - 1].total > records[i].total) std::abort();
        (void)vexa_game::formatBestTime(ms);
    }
    const int ms = size >= 4 ? *reinterpret_cast<const std::int32_t*>(data) : static_cast<int>(size);
    const auto written = vexa_game::parseBestTimes(vexa_game::bestTimeRecord(stored, ms));  // the bytes as a name
    if (written.size() != 1 || written[0].total != ms) std::abort();
    return 0;
}
