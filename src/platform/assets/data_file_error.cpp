/*
 * Joins file, place and expectation into one message, and keeps the parts so that callers can test
 * them.
 */
#include "platform/assets/data_file_error.h"

namespace vexa {

static std::string describe(const std::string& file, const std::string& place, const std::string& expected) {
    std::string s = file;
    if (!place.empty()) s += ": " + place;
    return s + ": expected " + expected;
}

// The base class is initialised first, so the message is built before the arguments are moved
// away.
DataFileError::DataFileError(std::string file, std::string place, std::string expected)
    : std::runtime_error(describe(file, place, expected)), file_(std::move(file)), place_(std::move(place)),
      expected_(std::move(expected)) {}

} // namespace vexa
