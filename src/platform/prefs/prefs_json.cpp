#include "platform/prefs/prefs_json.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>

using nlohmann::json;

namespace vexa {
namespace {

constexpr int kFormatVersion = 1;

// The shortest decimal that reads back as the same float, so 0.4f exports as 0.4.
double floatForJson(float f) {
    char text[32];
    auto end = std::to_chars(text, text + sizeof text, f).ptr;
    double d = 0;
    std::from_chars(text, end, d);
    return d;
}

std::string pointerToken(std::string_view name) {
    std::string token;
    for (char c : name) {
        if (c == '~') token += "~0";
        else if (c == '/') token += "~1";
        else token += c;
    }
    return token;
}

std::string describe(const json& v) {
    switch (v.type()) {
    case json::value_t::object: return "an object";
    case json::value_t::array: return "an array";
    case json::value_t::number_float:
        if (!std::isfinite(v.get<double>())) return "a number out of range";
        break;
    default: break;
    }
    std::string text = v.dump();
    if (text.size() > 40) text = text.substr(0, 37) + "...";
    return text;
}

// Throws on an object member that appears twice, which a plain parse would silently drop.
class DuplicateMemberCheck {
public:
    explicit DuplicateMemberCheck(const std::string& file) : file_(file) {}

    bool operator()(int, json::parse_event_t event, json& parsed) {
        using E = json::parse_event_t;
        switch (event) {
        case E::object_start: path_.emplace_back(); break;
        case E::array_start: path_.emplace_back().array = true; break;
        case E::key: {
            Level& top = path_.back();
            top.key = parsed.get<std::string>();
            if (!top.keys.insert(top.key).second)
                throw PrefsFormatError(file_, pointer(), fmt::format("member \"{}\" appears twice", top.key));
            break;
        }
        case E::object_end:
        case E::array_end:
            path_.pop_back();
            nextElement();
            break;
        case E::value: nextElement(); break;
        }
        return true;
    }

private:
    struct Level {
        bool array = false;
        std::size_t index = 0;
        std::string key;
        std::set<std::string> keys;
    };
    void nextElement() {
        if (!path_.empty() && path_.back().array) ++path_.back().index;
    }
    std::string pointer() const {
        std::string p;
        for (const Level& l : path_) p += "/" + (l.array ? std::to_string(l.index) : pointerToken(l.key));
        return p;
    }

    const std::string& file_;
    std::vector<Level> path_;
};

json parse(std::string_view text, const std::string& file) {
    try {
        return json::parse(text.begin(), text.end(), DuplicateMemberCheck(file));
    } catch (const json::parse_error& e) {
        // "[json.exception.parse_error.101] parse error at line 1, column 5: syntax error ..."
        std::string what = e.what();
        std::string place = fmt::format("byte {}", e.byte);
        auto at = what.find(" at line ");
        auto colon = at == std::string::npos ? at : what.find(": ", at);
        if (colon != std::string::npos) {
            place = what.substr(at + 4, colon - at - 4);
            what = what.substr(colon + 2);
        }
        throw PrefsFormatError(file, place, "not valid JSON: " + what);
    }
}

PrefEntry readEntry(const json& item, const std::string& at, const std::string& file) {
    auto error = [&](const std::string& place, const std::string& problem) {
        return PrefsFormatError(file, place, problem);
    };
    if (!item.is_object())
        throw error(at, "expected an object with \"key\", \"type\" and \"value\", got " + describe(item));
    for (const auto& [name, value] : item.items())
        if (name != "key" && name != "type" && name != "value")
            throw error(at + "/" + pointerToken(name), "unexpected member (expected only \"key\", \"type\" and \"value\")");
    for (const char* member : {"key", "type", "value"})
        if (!item.contains(member)) throw error(at, fmt::format("expected a \"{}\" member", member));

    PrefEntry e;
    const json& key = item["key"];
    if (!key.is_string() || key.get_ref<const std::string&>().empty())
        throw error(at + "/key", "expected a non-empty string, got " + describe(key));
    e.key = key.get<std::string>();

    const json& type = item["type"];
    auto parsedType = type.is_string() ? prefTypeFromName(type.get_ref<const std::string&>()) : std::nullopt;
    if (!parsedType) throw error(at + "/type", "expected \"int\", \"float\" or \"string\", got " + describe(type));
    e.type = *parsedType;

    const json& value = item["value"];
    const std::string valueAt = at + "/value";
    switch (e.type) {
    case PrefType::Int: {
        constexpr auto lo = std::numeric_limits<int>::min();
        constexpr auto hi = std::numeric_limits<int>::max();
        bool inRange = value.is_number_unsigned() ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(hi)
                       : value.is_number_integer() ? value.get<std::int64_t>() >= lo && value.get<std::int64_t>() <= hi
                                                   : false;
        if (!inRange)
            throw error(valueAt, fmt::format("expected a whole number from {} to {} for an int, got {}", lo, hi,
                                             describe(value)));
        e.i = value.get<int>();
        break;
    }
    case PrefType::Float: {
        double d = value.is_number() ? value.get<double>() : NAN;
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            throw error(valueAt, "expected a finite number within the 32-bit float range, got " + describe(value));
        e.f = static_cast<float>(d);
        break;
    }
    case PrefType::String:
        if (!value.is_string()) throw error(valueAt, "expected a string, got " + describe(value));
        e.s = value.get<std::string>();
        break;
    }
    return e;
}

} // namespace

PrefsFormatError::PrefsFormatError(std::string file, std::string place, const std::string& problem)
    : std::runtime_error(fmt::format("{}: {}: {}", file, place, problem)), file_(std::move(file)),
      place_(std::move(place)) {}

json prefEntryToJson(const PrefEntry& e) {
    json j = {{"key", e.key}, {"type", std::string(prefTypeName(e.type))}};
    switch (e.type) {
    case PrefType::Int: j["value"] = e.i; break;
    case PrefType::Float:
        if (!std::isfinite(e.f))
            throw std::runtime_error(fmt::format("key \"{}\" holds {}, which JSON can't hold", e.key, e.f));
        j["value"] = floatForJson(e.f);
        break;
    case PrefType::String: j["value"] = e.s; break;
    }
    try {
        (void)j.dump();
    } catch (const json::type_error&) {
        throw std::runtime_error(fmt::format("key \"{}\" or its value is not valid UTF-8 text", e.key));
    }
    return j;
}

std::string prefsToJson(const std::vector<PrefEntry>& entries) {
    // One entry a line keeps exports easy to read and to diff.
    std::string out = fmt::format("{{\n  \"version\": {},\n  \"prefs\": [", kFormatVersion);
    for (std::size_t n = 0; n < entries.size(); ++n)
        out += (n == 0 ? "\n    " : ",\n    ") + prefEntryToJson(entries[n]).dump();
    out += entries.empty() ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

std::vector<PrefEntry> prefsFromJson(std::string_view text, const std::string& file) {
    const json doc = parse(text, file);
    if (!doc.is_object())
        throw PrefsFormatError(file, "top level", "expected an object with \"version\" and \"prefs\", got " + describe(doc));
    for (const auto& [name, value] : doc.items())
        if (name != "version" && name != "prefs")
            throw PrefsFormatError(file, "/" + pointerToken(name),
                                   "unexpected member (expected only \"version\" and \"prefs\")");
    for (const char* member : {"version", "prefs"})
        if (!doc.contains(member))
            throw PrefsFormatError(file, "top level", fmt::format("expected a \"{}\" member", member));

    const json& version = doc["version"];
    if (!version.is_number_integer() || version.get<std::int64_t>() != kFormatVersion)
        throw PrefsFormatError(file, "/version", fmt::format("expected {}, got {}", kFormatVersion, describe(version)));
    const json& prefs = doc["prefs"];
    if (!prefs.is_array()) throw PrefsFormatError(file, "/prefs", "expected an array, got " + describe(prefs));

    std::vector<PrefEntry> entries;
    std::map<std::string, std::size_t> firstAt;
    for (std::size_t n = 0; n < prefs.size(); ++n) {
        const std::string at = fmt::format("/prefs/{}", n);
        PrefEntry e = readEntry(prefs[n], at, file);
        auto [it, fresh] = firstAt.emplace(e.key, n);
        if (!fresh)
            throw PrefsFormatError(file, at + "/key",
                                   fmt::format("key \"{}\" appears twice (first at /prefs/{})", e.key, it->second));
        entries.push_back(std::move(e));
    }
    return entries;
}

} // namespace vexa
