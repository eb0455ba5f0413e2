/*
 * Turns parsed JSON values into checked floats, vectors, flags and strings, and throws a
 * DataFileError with the file, the JSON pointer and the expected form at the first mismatch. The
 * object reader's typed getters go through find(), which notes a key before looking it up, so that
 * finish() can hold the object's keys against that list. finish() therefore belongs after the last
 * read. The reader keeps only a reference to the JSON, which has to outlive it.
 */
#include "platform/track/json_fields.h"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "platform/assets/data_file_error.h"

namespace vexa {

void failJson(const std::string& file, const std::string& pointer, std::string expected) {
    throw DataFileError(file, pointer.empty() ? "/" : pointer, std::move(expected));
}

float readNumber(const nlohmann::json& j, const std::string& file, const std::string& pointer) {
    if (!j.is_number()) failJson(file, pointer, "a number, got " + describeJson(j));
    const double v = j.get<double>();
    // Tested as a double, before narrowing. The sign is ignored and 1e7 itself passes; a float
    // still tells whole units apart at that size (up to 2^24, about 1.68e7).
    if (!std::isfinite(v) || std::fabs(v) > 1e7) failJson(file, pointer, "a number below 1e7, got " + j.dump());
    return static_cast<float>(v);
}

Vector3 readVector3(const nlohmann::json& j, const std::string& file, const std::string& pointer) {
    if (!j.is_array() || j.size() != 3) failJson(file, pointer, "[x, y, z], got " + describeJson(j));
    return {readNumber(j[0], file, pointer + "/0"), readNumber(j[1], file, pointer + "/1"),
            readNumber(j[2], file, pointer + "/2")};
}

const nlohmann::json& readArray(const nlohmann::json& j, const std::string& file, const std::string& pointer) {
    if (!j.is_array()) failJson(file, pointer, "a list, got " + describeJson(j));
    return j;
}

JsonFields::JsonFields(const nlohmann::json& j, std::string file, std::string pointer)
    : json_(j), file_(std::move(file)), pointer_(std::move(pointer)) {
    if (!j.is_object()) failJson(file_, pointer_, "an object, got " + describeJson(j));
}

std::string JsonFields::pointerTo(std::string_view key) const { return pointer_ + "/" + jsonPointerToken(key); }

const nlohmann::json* JsonFields::find(std::string_view key) {
    // Noted before the lookup, so an absent optional key still shows up among the allowed keys in
    // finish()'s error.
    known_.emplace_back(key);
    const auto it = json_.find(std::string(key));
    return it == json_.end() ? nullptr : &*it;
}

const nlohmann::json& JsonFields::require(std::string_view key) {
    const nlohmann::json* j = find(key);
    if (!j) failJson(file_, pointerTo(key), "a value for \"" + std::string(key) + "\"");
    return *j;
}

float JsonFields::number(std::string_view key, float fallback) {
    const nlohmann::json* j = find(key);
    return j ? readNumber(*j, file_, pointerTo(key)) : fallback;
}

float JsonFields::positive(std::string_view key, float fallback) {
    const float v = number(key, fallback);
    // The fallback is tested too, so a caller passing 0 would fail even with the key absent.
    // Written as !(v > 0) so that NaN fails as well.
    if (!(v > 0)) fail(key, fmt::format("a value above 0, got {}", v));
    return v;
}

float JsonFields::nonNegative(std::string_view key, float fallback) {
    const float v = number(key, fallback);
    if (v < 0) fail(key, fmt::format("a value of 0 or more, got {}", v));
    return v;
}

int JsonFields::integer(std::string_view key, int fallback, int lo, int hi) {
    const nlohmann::json* j = find(key);
    // The fallback is returned as it is, without the lo..hi test.
    if (!j) return fallback;
    // A number written as 5.0 is a floating-point value to the library and is refused here.
    if (!j->is_number_integer()) fail(key, "a whole number, got " + describeJson(*j));
    // Read wide, so that 5000000000 meets the range test before it is narrowed to int.
    const long long v = j->get<long long>();
    if (v < lo || v > hi)
        fail(key, fmt::format("a whole number from {} to {}, got {}", lo, hi, v));
    return static_cast<int>(v);
}

bool JsonFields::flag(std::string_view key, bool fallback) {
    const nlohmann::json* j = find(key);
    if (!j) return fallback;
    if (!j->is_boolean()) fail(key, "true or false, got " + describeJson(*j));
    return j->get<bool>();
}

std::string JsonFields::text(std::string_view key, std::string fallback) {
    const nlohmann::json* j = find(key);
    if (!j) return fallback;
    if (!j->is_string()) fail(key, "a string, got " + describeJson(*j));
    return j->get<std::string>();
}

Vector3 JsonFields::vector3(std::string_view key, Vector3 fallback) {
    const nlohmann::json* j = find(key);
    return j ? readVector3(*j, file_, pointerTo(key)) : fallback;
}

void JsonFields::finish() const {
    for (const auto& [key, value] : json_.items()) {
        if (std::find(known_.begin(), known_.end(), key) != known_.end()) continue;
        std::string allowed;
        for (const std::string& k : known_) {
            // A key asked for twice is in known_ twice; list it once. The quotes keep "at" from
            // being found inside "lateral".
            if (allowed.find("\"" + k + "\"") != std::string::npos) continue;
            allowed += (allowed.empty() ? "" : ", ") + ("\"" + k + "\"");
        }
        failJson(file_, pointerTo(key), "one of the known keys (" + allowed + "), not \"" + key + "\"");
    }
}

void JsonFields::fail(std::string_view key, std::string expected) const {
    failJson(file_, pointerTo(key), std::move(expected));
}

} // namespace vexa
