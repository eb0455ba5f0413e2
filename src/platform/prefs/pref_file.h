#pragma once

#include "platform/prefs/pref_store.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace vexa {

// The SQLite file behind a PrefStore: checks it on open, moves a damaged one aside and
// writes batches of changes. Only PrefStore uses it.
class PrefFile {
public:
    struct Opened {
        std::unique_ptr<PrefFile> file; // null: the store must stay in memory
        std::vector<PrefEntry> entries; // what the file held (may be filled even when file is null)
    };

    // Never throws for a bad or unreachable file; says what happened through `message`.
    static Opened open(const std::filesystem::path& path, const PrefMessage& message);

    ~PrefFile();
    PrefFile(const PrefFile&) = delete;
    PrefFile& operator=(const PrefFile&) = delete;

    // One transaction: optionally empty the table, then write and delete the given keys.
    // Returns an empty string on success, else the reason it failed (nothing was written).
    std::string write(bool clearFirst, const std::vector<PrefEntry>& upserts,
                      const std::vector<std::string>& deletes);

    struct Db;

private:
    explicit PrefFile(std::unique_ptr<Db> db);
    std::unique_ptr<Db> db_;
};

// Where a damaged `file` goes: "<file>.damaged-<YYYYMMDD-HHMMSS>[-n]", free together with its
// -wal, -shm and -journal names.
std::filesystem::path damagedFileName(const std::filesystem::path& file);

} // namespace vexa
