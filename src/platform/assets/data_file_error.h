#pragma once
#include <stdexcept>
#include <string>

namespace vexa {

// A fault in a data file: which file, where in it (a JSON pointer or a line)
// and what was expected there.
class DataFileError : public std::runtime_error {
public:
    DataFileError(std::string file, std::string place, std::string expected);

    const std::string& file() const { return file_; }
    const std::string& place() const { return place_; }
    const std::string& expected() const { return expected_; }

private:
    std::string file_;
    std::string place_;
    std::string expected_;
};

} // namespace vexa
