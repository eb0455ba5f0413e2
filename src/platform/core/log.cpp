/*
 * Records a line while capturing, then, unless muted, passes it to the sink or to stdout.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <cstdio>

namespace vexa {

void Log::print(std::string_view line) {
    if (quiet_) {
        if (capturing_) captured_.emplace_back(line);
        return;
    }
    warn(line);
}

void Log::warn(std::string_view line) {
    // Comes before the echo test, so a log with echo off still captures.
    if (capturing_) captured_.emplace_back(line);
    if (!echo_) return;
    if (sink_) {
        sink_(line);
        return;
    }
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
}

bool Log::contains(std::string_view line) const {
    return std::find(captured_.begin(), captured_.end(), line) != captured_.end();
}

} // namespace vexa
