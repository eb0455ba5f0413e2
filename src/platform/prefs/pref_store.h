#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vexa {

// The numbers are what the file stores; never renumber them.
enum class PrefType { Int = 1, Float = 2, String = 3 };

std::string_view prefTypeName(PrefType type);                    // "int", "float", "string"
std::optional<PrefType> prefTypeFromName(std::string_view name); // inverse of prefTypeName

// One stored value; only the field of its type is meaningful.
struct PrefEntry {
    std::string key;
    PrefType type = PrefType::Int;
    int i = 0;
    float f = 0;
    std::string s;
};

// Receives one human-readable line (a damaged file moved aside, a disk that can't be written).
using PrefMessage = std::function<void(const std::string&)>;

class PrefFile;

// Why a store cannot take this entry (a key or text that is not UTF-8, a float that is not
// finite), or nothing when it can. Stores written by other tools may still hold such values.
std::optional<std::string> prefEntryFault(const PrefEntry& entry);

// Typed values under case-sensitive keys. The in-memory map is the truth: a write is visible
// to every later read at once, and commit() puts everything changed since the last commit
// on disk in one transaction. A store made with the default constructor never touches disk.
class PrefStore {
public:
    PrefStore();
    ~PrefStore();
    PrefStore(PrefStore&&) noexcept;
    PrefStore& operator=(PrefStore&&) noexcept;

    // Loads the file (creating it and its folders when missing). Never throws for a bad file:
    // a damaged one is moved aside, an unwritable one leaves the store in memory; either way
    // `message` (stderr when empty) gets one line.
    static PrefStore open(const std::filesystem::path& file, PrefMessage message = {});

    // A key written with another type reads as the default.
    int getInt(const std::string& key, int def = 0) const;
    float getFloat(const std::string& key, float def = 0.f) const;
    std::string getString(const std::string& key, std::string def = "") const;
    // A key or text that is not UTF-8, or a float that is not finite, is refused: the store
    // keeps what it had and says so in one line.
    void setInt(const std::string& key, int value);
    void setFloat(const std::string& key, float value);
    void setString(const std::string& key, std::string value);
    bool hasKey(const std::string& key) const;
    void deleteKey(const std::string& key);
    void deleteAll();

    std::optional<PrefEntry> entry(const std::string& key) const;
    std::vector<PrefEntry> entries() const; // sorted by key (bytewise)
    void set(const PrefEntry& entry);

    bool dirty() const; // something changed since the last commit
    // Writes the changes in one transaction; does nothing when clean. Returns false when a
    // file-backed store could not write them (they stay pending and are retried next time).
    bool commit();

    bool persistent() const;                    // a file is open for writing
    const std::filesystem::path& file() const;  // the path given to open(), empty in memory

private:
    using Value = std::variant<int, float, std::string>;
    void put(const std::string& key, Value value);
    bool accepts(const std::string& key, const char* fault) const;  // fault "" when the value is fine

    std::map<std::string, Value> values_;
    std::set<std::string> changed_; // keys set or deleted since the last commit
    bool cleared_ = false;          // deleteAll since the last commit
    std::unique_ptr<PrefFile> disk_;
    std::filesystem::path path_;
    PrefMessage message_;
    bool reportedWriteFailure_ = false;
};

} // namespace vexa
