/*
 * Converts preference entries to the JSON export text and back. On the way out, values JSON cannot
 * carry are replaced and counted. On the way in, prefsFromJson runs readPrefs, which checks the
 * outer object and passes each item to readEntry; the first problem throws an error naming the
 * place as a JSON pointer. Nothing is returned unless every entry passes, and neither direction
 * touches a store.
 */
#include "platform/prefs/prefs_json.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>

#include "platform/assets/json_read.h"
#include "platform/core/utf8.h"

using nlohmann::json;

namespace vexa {
namespace {

// prefsToJson writes this number and readPrefs accepts no other, so raising it alone makes earlier
// exports unreadable.
constexpr int kFormatVersion = 1;

// The shortest decimal that reads back as the same float, so 0.4f exports as 0.4.
double floatForJson(float f) {
    // Widening 0.4f directly would export 0.4000000059604645, so the value goes through its text
    // "0.4". to_chars writes no terminating zero, hence the end pointer.
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, f).ptr;
    double d = 0;
    std::from_chars(text, end, d);
    return d;
}

PrefEntry readEntry(const json& item, const std::string& at, const std::string& file) {
    auto error = [&](const std::string& place, const std::string& expected) {
        return DataFileError(file, place, expected);
    };
    if (!item.is_object())
        throw error(at, "an object with \"key\", \"type\" and \"value\", got " + describeJson(item));
    // Unknown members are refused before missing ones are looked for, so a misspelt "vale" is
    // reported by its own name rather than as a missing "value".
    for (const auto& [name, value] : item.items())
        if (name != "key" && name != "type" && name != "value")
            throw error(at + "/" + jsonPointerToken(name),
                        "only the members \"key\", \"type\" and \"value\" (no member \"" + name + "\")");
    // item is const, and operator[] on a const json must not be given an absent name, so this has
    // to come before the lookups below.
    for (const char* member : {"key", "type", "value"})
        if (!item.contains(member)) throw error(at, fmt::format("a \"{}\" member", member));

    PrefEntry e;
    const json& key = item["key"];
    if (!key.is_string() || key.get_ref<const std::string&>().empty())
        throw error(at + "/key", "a non-empty string, got " + describeJson(key));
    e.key = key.get<std::string>();

    const json& type = item["type"];
    auto parsedType = type.is_string() ? prefTypeFromName(type.get_ref<const std::string&>()) : std::nullopt;
    if (!parsedType) throw error(at + "/type", "\"int\", \"float\" or \"string\", got " + describeJson(type));
    e.type = *parsedType;

    const json& value = item["value"];
    const std::string valueAt = at + "/value";
    switch (e.type) {
    case PrefType::Int: {
        constexpr auto lo = std::numeric_limits<int>::min();
        constexpr auto hi = std::numeric_limits<int>::max();
        // Unsigned goes first because is_number_integer is true for it as well:
        // 18446744073709551615 read as int64 would turn into -1 and pass. A number written as 1.0
        // is held as a float and refused.
        bool inRange = value.is_number_unsigned() ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(hi)
                       : value.is_number_integer() ? value.get<std::int64_t>() >= lo && value.get<std::int64_t>() <= hi
                                                   : false;
        if (!inRange)
            throw error(valueAt, fmt::format("a whole number from {} to {} for an int, got {}", lo, hi,
                                             describeJson(value)));
        e.i = value.get<int>();
        break;
    }
    case PrefType::Float: {
        // Numbers up to half a step above the largest float round to it (the export writes the
        // largest float as 3.4028235e+38, a little above it).
        static const double kRoundsToFloat = std::ldexp(2.0 - std::ldexp(1.0, -24), 127);
        double d = value.is_number() ? value.get<double>() : NAN;
        if (!std::isfinite(d) || std::fabs(d) >= kRoundsToFloat)
            throw error(valueAt, "a finite number within the 32-bit float range, got " + describeJson(value));
        e.f = static_cast<float>(d);
        break;
    }
    case PrefType::String:
        if (!value.is_string()) throw error(valueAt, "a string, got " + describeJson(value));
        e.s = value.get<std::string>();
        break;
    }
    return e;
}

} // namespace

json prefEntryToJson(const PrefEntry& e, std::size_t* adjusted) {
    // Counts an entry once even when its key and its value both need repair.
    if (adjusted && prefEntryFault(e)) ++*adjusted;
    json j = {{"key", repairUtf8(e.key)}, {"type", std::string(prefTypeName(e.type))}};
    switch (e.type) {
    case PrefType::Int: j["value"] = e.i; break;
    case PrefType::Float: {
        constexpr float kMax = std::numeric_limits<float>::max();
        // NaN is taken out first because clamp cannot order it. An infinity becomes the largest
        // float, written as 3.4028235e+38, which readEntry accepts.
        const float f = std::isnan(e.f) ? 0.f : std::clamp(e.f, -kMax, kMax);
        j["value"] = floatForJson(f);
        break;
    }
    case PrefType::String: j["value"] = repairUtf8(e.s); break;
    }
    return j;
}

std::string adjustedNote(std::size_t adjusted) {
    if (adjusted == 0) return {};
    return fmt::format("{} key{} held what JSON cannot (text that is not UTF-8 or a float that is not finite); "
                       "written with U+FFFD for each bad byte and the nearest finite float (0 for NaN)",
                       adjusted, adjusted == 1 ? "" : "s");
}

std::string prefsToJson(const std::vector<PrefEntry>& entries, std::size_t* adjusted) {
    // One entry a line keeps exports easy to read and to diff.
    std::string out = fmt::format("{{\n  \"version\": {},\n  \"prefs\": [", kFormatVersion);
    // The separator is put before each entry, so no comma follows the last. dump() without an
    // indent keeps an entry on one line, as in {"key":"volume","type":"float","value":0.4}, and
    // escapes line breaks in strings.
    for (std::size_t n = 0; n < entries.size(); ++n)
        out += (n == 0 ? "\n    " : ",\n    ") + prefEntryToJson(entries[n], adjusted).dump();
    out += entries.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

namespace {

std::vector<PrefEntry> readPrefs(std::string_view text, const std::string& file) {
    const json doc = parseJsonText(text, file);
    if (!doc.is_object())
        throw DataFileError(file, "/", "an object with \"version\" and \"prefs\", got " + describeJson(doc));
    for (const auto& [name, value] : doc.items())
        if (name != "version" && name != "prefs")
            throw DataFileError(file, "/" + jsonPointerToken(name),
                                "only the members \"version\" and \"prefs\" (no member \"" + name + "\")");
    // As in readEntry, the const lookups below need both members to be present.
    for (const char* member : {"version", "prefs"})
        if (!doc.contains(member)) throw DataFileError(file, "/", fmt::format("a \"{}\" member", member));

    const json& version = doc["version"];
    if (!version.is_number_integer() || version.get<std::int64_t>() != kFormatVersion)
        throw DataFileError(file, "/version", fmt::format("{}, got {}", kFormatVersion, describeJson(version)));
    const json& prefs = doc["prefs"];
    if (!prefs.is_array()) throw DataFileError(file, "/prefs", "a list of entries, got " + describeJson(prefs));

    std::vector<PrefEntry> entries;
    // Holds where each key was first seen. emplace keeps the old position for a repeated key, so
    // "a" at 0 and 2 gives an error at /prefs/2/key that names /prefs/0.
    std::map<std::string, std::size_t> firstAt;
    for (std::size_t n = 0; n < prefs.size(); ++n) {
        const std::string at = fmt::format("/prefs/{}", n);
        PrefEntry e = readEntry(prefs[n], at, file);
        auto [it, fresh] = firstAt.emplace(e.key, n);
        if (!fresh)
            throw DataFileError(file, at + "/key",
                                fmt::format("a key not used before (\"{}\" first at /prefs/{})", e.key, it->second));
        entries.push_back(std::move(e));
    }
    return entries;
}

} // namespace

// json::exception is not a std::runtime_error, so untranslated it would pass both the catch in
// importFrom and the one in dispatch.
std::vector<PrefEntry> prefsFromJson(std::string_view text, const std::string& file) {
    try {
        return readPrefs(text, file);
    } catch (const json::exception& e) {
        throw jsonLibraryFault(file, e);
    }
}

} // namespace vexa
