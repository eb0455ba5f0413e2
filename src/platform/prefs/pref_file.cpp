#include "platform/prefs/pref_file.h"

#include <sqlite3.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <fstream>
#include <limits>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace vexa {
namespace {

constexpr int kSchemaVersion = 1;
constexpr int kBusyWaitMs = 1000; // how long to wait for another instance that is writing

// Type 2 with a NULL value is a NaN float: SQLite has no NaN.
constexpr const char* kCreateSchema = R"sql(
CREATE TABLE prefs (
    key   TEXT    PRIMARY KEY NOT NULL,
    type  INTEGER NOT NULL CHECK (type IN (1, 2, 3)),
    value ANY
) STRICT, WITHOUT ROWID;
PRAGMA user_version = 1;
)sql";

constexpr std::array<std::string_view, 3> kSideSuffixes = {"-wal", "-shm", "-journal"};

// The file itself is bad: move it aside.
struct Damaged : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// The file can't be reached or written; not its fault, so leave it where it is.
struct Unusable : std::runtime_error {
    using std::runtime_error::runtime_error;
};
// A later version of the game wrote it; leave it for that version.
struct Newer : std::runtime_error {
    using std::runtime_error::runtime_error;
};

bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB || primary == SQLITE_FORMAT;
}

[[noreturn]] void fail(sqlite3* db, int rc, std::string_view doing) {
    std::string reason = fmt::format("{}: {}", doing, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    if (isDamage(rc)) throw Damaged(reason);
    throw Unusable(reason);
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) : db_(db) {
        int rc = sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr);
        if (rc != SQLITE_OK) fail(db, rc, "SQLite");
    }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool step() {
        int rc = sqlite3_step(stmt_);
        if (rc == SQLITE_ROW) return true;
        if (rc == SQLITE_DONE) return false;
        fail(db_, rc, "SQLite");
    }
    std::string text(int column) const {
        auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_, column))) : std::string();
    }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
};

void exec(sqlite3* db, const char* sql, std::string_view doing) {
    int rc = sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) fail(db, rc, doing);
}

// Switching a file to WAL writes its header under a read lock taken first. When another
// instance holds the write lock, SQLite gives up at once rather than wait (waiting while
// holding a read lock could deadlock), so the retries happen here with no lock held.
void switchToWal(sqlite3* db) {
    int waited = 0;
    for (int pause = 1;; pause = std::min(pause * 2, 50)) {
        int rc = sqlite3_exec(db, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
        if (rc == SQLITE_OK) return;
        if ((rc & 0xff) != SQLITE_BUSY || waited >= kBusyWaitMs) fail(db, rc, "switching to WAL");
        waited += sqlite3_sleep(pause);
    }
}

int queryInt(sqlite3* db, const char* sql) {
    Statement s(db, sql);
    if (!s.step()) throw Damaged(fmt::format("'{}' gave no answer", sql));
    return sqlite3_column_int(s.get(), 0);
}

std::string_view valueKind(int sqliteType) {
    switch (sqliteType) {
    case SQLITE_INTEGER: return "an integer";
    case SQLITE_FLOAT: return "a real";
    case SQLITE_TEXT: return "text";
    case SQLITE_BLOB: return "a blob";
    default: return "null";
    }
}

void checkHeader(const fs::path& path) {
    std::error_code ec;
    if (fs::is_directory(path, ec)) throw Unusable("it is a folder");
    std::ifstream in(path, std::ios::binary);
    if (!in) throw Unusable(fmt::format("cannot read it: {}", std::strerror(errno)));
    static constexpr char kMagic[16] = "SQLite format 3"; // with its terminating zero, as on disk
    char header[16] = {};
    in.read(header, sizeof header);
    if (in.gcount() == 0) return; // an empty file is an empty database
    if (in.gcount() < 16 || std::memcmp(header, kMagic, sizeof kMagic) != 0)
        throw Damaged("not an SQLite database");
}

// True when the database is empty and still needs the schema.
bool checkSchema(sqlite3* db) {
    int version = queryInt(db, "PRAGMA user_version");
    if (version == 0) {
        if (queryInt(db, "SELECT count(*) FROM sqlite_schema") == 0) return true;
        throw Damaged("it holds another program's tables");
    }
    if (version > kSchemaVersion) throw Newer(fmt::format("schema version {}", version));
    if (version != kSchemaVersion) throw Damaged(fmt::format("unknown schema version {}", version));

    std::vector<std::string> columns;
    Statement info(db, "SELECT name FROM pragma_table_info('prefs') ORDER BY cid");
    while (info.step()) columns.push_back(info.text(0));
    if (columns.empty()) throw Damaged("it has no prefs table");
    if (columns != std::vector<std::string>{"key", "type", "value"})
        throw Damaged("its prefs table has unexpected columns");

    // Its answer is "ok" or lines of problems; the first two say enough for one message line.
    Statement check(db, "PRAGMA quick_check(2)");
    std::string problems;
    while (check.step()) {
        std::string line = check.text(0);
        if (line == "ok") return false;
        for (char& c : line)
            if (c == '\n') c = ' ';
        problems += (problems.empty() ? "" : "; ") + line;
    }
    throw Damaged(fmt::format("integrity check: {}", problems.empty() ? "no answer" : problems));
}

std::vector<PrefEntry> loadEntries(sqlite3* db) {
    std::vector<PrefEntry> entries;
    Statement rows(db, "SELECT key, type, value FROM prefs ORDER BY key");
    sqlite3_stmt* s = rows.get();
    while (rows.step()) {
        if (sqlite3_column_type(s, 0) != SQLITE_TEXT) throw Damaged("a key is not text");
        PrefEntry e;
        e.key = rows.text(0);
        const std::int64_t code = sqlite3_column_int64(s, 1);
        const int kind = sqlite3_column_type(s, 2);
        auto wrongValue = [&](std::string_view type) {
            return Damaged(fmt::format("{} key \"{}\" holds {}", type, e.key, valueKind(kind)));
        };
        switch (code) {
        case static_cast<int>(PrefType::Int): {
            if (kind != SQLITE_INTEGER) throw wrongValue("int");
            std::int64_t v = sqlite3_column_int64(s, 2);
            if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
                throw Damaged(fmt::format("int key \"{}\" holds {}, beyond 32 bits", e.key, v));
            e.type = PrefType::Int;
            e.i = static_cast<int>(v);
            break;
        }
        case static_cast<int>(PrefType::Float):
            if (kind == SQLITE_NULL) e.f = std::numeric_limits<float>::quiet_NaN();
            else if (kind == SQLITE_FLOAT || kind == SQLITE_INTEGER) e.f = static_cast<float>(sqlite3_column_double(s, 2));
            else throw wrongValue("float");
            e.type = PrefType::Float;
            break;
        case static_cast<int>(PrefType::String):
            if (kind != SQLITE_TEXT) throw wrongValue("string");
            e.type = PrefType::String;
            e.s = rows.text(2);
            break;
        default: throw Damaged(fmt::format("key \"{}\" has unknown type {}", e.key, code));
        }
        entries.push_back(std::move(e));
    }
    return entries;
}

bool present(const fs::path& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// A 0-byte file holds nothing (SQLite gives a database its first page before anything else,
// even the switch to WAL), so it is made anew like a missing one. A read-only one stays, as
// its owner's choice, and so does a link.
bool emptyFile(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size == 0 &&
           ::access(path.c_str(), W_OK) == 0;
}

bool missingOrEmpty(const fs::path& path) { return !present(path) || emptyFile(path); }

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
    return fs::path(path.string() + std::string(suffix));
}

// Moves the file and whichever side files it has; returns the new main name.
fs::path moveAside(const fs::path& file) {
    const fs::path target = damagedFileName(file);
    auto move = [](const fs::path& from, const fs::path& to) {
        std::error_code ec;
        fs::rename(from, to, ec);
        if (ec) throw Unusable(fmt::format("cannot move {} to {}: {}", from.string(), to.string(), ec.message()));
    };
    if (present(file)) move(file, target);
    for (auto suffix : kSideSuffixes)
        if (present(withSuffix(file, suffix))) move(withSuffix(file, suffix), withSuffix(target, suffix));
    return target;
}

} // namespace

struct PrefFile::Db {
    sqlite3* handle = nullptr;
    sqlite3_stmt* begin = nullptr;
    sqlite3_stmt* commit = nullptr;
    sqlite3_stmt* rollback = nullptr;
    sqlite3_stmt* clear = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;

    ~Db() {
        for (sqlite3_stmt* s : {begin, commit, rollback, clear, upsert, remove}) sqlite3_finalize(s);
        sqlite3_close_v2(handle);
    }

    void openHandle(const fs::path& path, int flags) {
        // Absolute, so that a name starting with "file:" is never read as a URI.
        std::error_code ec;
        const fs::path absolute = fs::absolute(path, ec);
        int rc = sqlite3_open_v2((ec ? path : absolute).c_str(), &handle, flags, nullptr);
        if (rc != SQLITE_OK) fail(handle, rc, "opening");
        sqlite3_extended_result_codes(handle, 1);
        sqlite3_busy_timeout(handle, kBusyWaitMs); // another instance may be committing
        // Until the file is known good, closing must not fold its WAL into it.
        sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    }

    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        int rc = sqlite3_prepare_v3(handle, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr);
        if (rc != SQLITE_OK) fail(handle, rc, "preparing");
        return s;
    }

    void prepareForWriting(bool fresh) {
        if (sqlite3_db_readonly(handle, "main") == 1) throw Unusable("the file is read-only");
        switchToWal(handle);
        exec(handle, "PRAGMA synchronous = FULL", "setting synchronous");
        if (fresh) exec(handle, kCreateSchema, "creating the table");
        sqlite3_db_config(handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        begin = prepare("BEGIN IMMEDIATE");
        commit = prepare("COMMIT");
        rollback = prepare("ROLLBACK");
        clear = prepare("DELETE FROM prefs");
        upsert = prepare("INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
                         "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value");
        remove = prepare("DELETE FROM prefs WHERE key = ?1");
    }
};

namespace {

std::unique_ptr<PrefFile::Db> openExisting(const fs::path& path, std::vector<PrefEntry>& entries) {
    checkHeader(path);
    auto db = std::make_unique<PrefFile::Db>();
    db->openHandle(path, SQLITE_OPEN_READWRITE);
    bool fresh = checkSchema(db->handle);
    if (!fresh) entries = loadEntries(db->handle);
    db->prepareForWriting(fresh);
    return db;
}

void removeWithSideFiles(const fs::path& path) {
    std::error_code ec;
    fs::remove(path, ec);
    for (auto suffix : kSideSuffixes) fs::remove(withSuffix(path, suffix), ec);
}

// Held by the instance that decides what is left over beside a missing or damaged file and
// links a new one, so instances starting together never take another's live side files or
// new file for leftovers. Where the folder can't be locked this goes on without it.
class FolderLock {
public:
    explicit FolderLock(const fs::path& file) {
        const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
        fd_ = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        while (fd_ >= 0 && ::flock(fd_, LOCK_EX) != 0 && errno == EINTR) {}
    }
    ~FolderLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FolderLock(const FolderLock&) = delete;
    FolderLock& operator=(const FolderLock&) = delete;

private:
    int fd_ = -1;
};

// Which file a name stands for; {0, 0} when there is none.
std::pair<dev_t, ino_t> fileId(const fs::path& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return {0, 0};
    return {st.st_dev, st.st_ino};
}

// Made whole under a name of this process's own and linked into place (call with the folder
// locked), so that another instance starting at the same moment never opens a half-made file
// (and never moves it aside as damaged). Whoever links second opens the winner's file. A 0-byte
// file is replaced in one step, so no instance finds the name missing meanwhile.
void linkFresh(const fs::path& path) {
    std::error_code ec;
    const fs::path made = fmt::format("{}.new-{}", path.string(), ::getpid());
    removeWithSideFiles(made);
    try {
        PrefFile::Db db;
        db.openHandle(made, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE);
        exec(db.handle, kCreateSchema, "creating the table");
        // Already in WAL when linked, so instances opening it together need no header write;
        // closing folds the WAL back so the linked file holds everything.
        switchToWal(db.handle);
        sqlite3_db_config(db.handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    } catch (...) {
        removeWithSideFiles(made);
        throw;
    }
    int error = 0;
    if (emptyFile(path)) error = ::rename(made.c_str(), path.c_str()) == 0 ? 0 : errno;
    else error = ::link(made.c_str(), path.c_str()) == 0 ? 0 : errno;
    if (error == EPERM || error == EOPNOTSUPP) { // a file system without hard links
        error = 0;
        if (!present(path)) fs::rename(made, path, ec);
        if (ec) error = ec.value();
    }
    removeWithSideFiles(made);
    if (error != 0 && error != EEXIST)
        throw Unusable(fmt::format("cannot create {}: {}", path.string(), std::strerror(error)));
}

bool hasSideFiles(const fs::path& path) {
    for (auto suffix : kSideSuffixes)
        if (present(withSuffix(path, suffix))) return true;
    return false;
}

} // namespace

fs::path damagedFileName(const fs::path& file) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = file.string() + ".damaged-" + stamp;
    for (int n = 1;; ++n) {
        fs::path candidate = n == 1 ? fs::path(base) : fs::path(fmt::format("{}-{}", base, n));
        bool taken = present(candidate);
        for (auto suffix : kSideSuffixes) taken = taken || present(withSuffix(candidate, suffix));
        if (!taken) return candidate;
    }
}

PrefFile::PrefFile(std::unique_ptr<Db> db) : db_(std::move(db)) {}
PrefFile::~PrefFile() = default;

PrefFile::Opened PrefFile::open(const fs::path& path, const PrefMessage& message) {
    Opened result;
    const std::string name = path.string();
    try {
        if (missingOrEmpty(path)) {
            std::error_code ec;
            if (path.has_parent_path()) fs::create_directories(path.parent_path(), ec);
            if (ec) throw Unusable(fmt::format("cannot create folder {}: {}", path.parent_path().string(), ec.message()));
            FolderLock lock(path);
            // Journal files without their database would be replayed into the new one.
            if (missingOrEmpty(path) && hasSideFiles(path)) {
                const bool empty = present(path);
                fs::path moved = moveAside(path);
                message(fmt::format("prefs: {} is {} but its journal files were left; moved {} {} and started "
                                    "empty",
                                    name, empty ? "empty" : "missing", empty ? "it and them to" : "them beside",
                                    moved.string()));
            }
            if (missingOrEmpty(path)) linkFresh(path);
        }
        const auto examined = fileId(path);
        try {
            result.file.reset(new PrefFile(openExisting(path, result.entries)));
            return result;
        } catch (const Damaged& damage) {
            result.entries.clear();
            FolderLock lock(path);
            if (fileId(path) == examined) { // not already replaced by another instance
                fs::path moved;
                try {
                    moved = moveAside(path);
                } catch (const Unusable& e) {
                    throw Unusable(
                        fmt::format("it is not a readable preference store ({}) and {}", damage.what(), e.what()));
                }
                message(fmt::format("prefs: {} is not a readable preference store ({}); moved it to {} and started "
                                    "empty",
                                    name, damage.what(), moved.string()));
                linkFresh(path);
            }
            result.file.reset(new PrefFile(openExisting(path, result.entries)));
            return result;
        }
    } catch (const Newer& e) {
        message(fmt::format("prefs: {} was written by a newer version of the game ({}); left it untouched, "
                            "preferences are kept in memory for this run",
                            name, e.what()));
    } catch (const std::exception& e) { // Unusable, or a second fault while starting over
        message(fmt::format("prefs: cannot use {} ({}); preferences are kept in memory for this run", name, e.what()));
    }
    result.file.reset();
    return result;
}

std::string PrefFile::write(bool clearFirst, const std::vector<PrefEntry>& upserts,
                            const std::vector<std::string>& deletes) {
    sqlite3* h = db_->handle;
    auto run = [h](sqlite3_stmt* s) {
        int rc = sqlite3_step(s);
        std::string error = rc == SQLITE_DONE ? std::string() : sqlite3_errmsg(h);
        sqlite3_reset(s);
        if (!error.empty()) throw std::runtime_error(error);
    };
    auto bindText = [](sqlite3_stmt* s, int index, const std::string& text) {
        sqlite3_bind_text64(s, index, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    };
    try {
        run(db_->begin);
        try {
            if (clearFirst) run(db_->clear);
            for (const PrefEntry& e : upserts) {
                sqlite3_stmt* s = db_->upsert;
                bindText(s, 1, e.key);
                sqlite3_bind_int(s, 2, static_cast<int>(e.type));
                switch (e.type) {
                case PrefType::Int: sqlite3_bind_int(s, 3, e.i); break;
                case PrefType::Float:
                    if (std::isnan(e.f)) sqlite3_bind_null(s, 3);
                    else sqlite3_bind_double(s, 3, e.f);
                    break;
                case PrefType::String: bindText(s, 3, e.s); break;
                }
                run(s);
            }
            for (const std::string& key : deletes) {
                bindText(db_->remove, 1, key);
                run(db_->remove);
            }
            run(db_->commit);
        } catch (...) {
            sqlite3_step(db_->rollback); // fails harmlessly if SQLite already rolled back
            sqlite3_reset(db_->rollback);
            throw;
        }
    } catch (const std::runtime_error& e) {
        return e.what();
    }
    return {};
}

} // namespace vexa
