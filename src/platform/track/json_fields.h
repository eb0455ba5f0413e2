#pragma once
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/json_read.h"
#include "platform/core/vector.h"

namespace vexa {

// Strict reading of one JSON object of a data file: every read names its
// JSON pointer in errors, and finish() rejects keys nobody asked for, so a
// misspelt key is an error instead of a silently ignored setting.
class JsonFields {
public:
    // Throws DataFileError unless j is an object.
    JsonFields(const nlohmann::json& j, std::string file, std::string pointer);

    const std::string& file() const { return file_; }
    const std::string& pointer() const { return pointer_; }
    std::string pointerTo(std::string_view key) const;

    // The value under key, or nullptr; either way the key counts as known.
    const nlohmann::json* find(std::string_view key);
    const nlohmann::json& require(std::string_view key);  // throws when missing

    float number(std::string_view key, float fallback);
    float positive(std::string_view key, float fallback);     // > 0
    float nonNegative(std::string_view key, float fallback);  // >= 0
    int integer(std::string_view key, int fallback, int lo, int hi);
    bool flag(std::string_view key, bool fallback);
    std::string text(std::string_view key, std::string fallback);
    Vector3 vector3(std::string_view key, Vector3 fallback);

    // Every key of the object was asked for.
    void finish() const;

    [[noreturn]] void fail(std::string_view key, std::string expected) const;

private:
    const nlohmann::json& json_;
    std::string file_;
    std::string pointer_;
    std::vector<std::string> known_;
};

// Single values, for array items and fields alike.
[[noreturn]] void failJson(const std::string& file, const std::string& pointer, std::string expected);
float readNumber(const nlohmann::json& j, const std::string& file, const std::string& pointer);
Vector3 readVector3(const nlohmann::json& j, const std::string& file, const std::string& pointer);
const nlohmann::json& readArray(const nlohmann::json& j, const std::string& file, const std::string& pointer);

} // namespace vexa
