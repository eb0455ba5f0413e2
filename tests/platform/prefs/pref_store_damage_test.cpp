/*
 * Feeds the preference store files it cannot use and checks that it sets them aside unchanged,
 * logs one message and goes on with an empty, working store. A table of cases makes the damage,
 * either as raw bytes or through SQLite directly, and a single parameterised test opens each
 * result. Further tests cover the journal files beside a database and the choice of unused names.
 * Each test works in its own temporary folder, so names left by one cannot affect another.
 */
#include "platform/prefs/pref_file.h"
#include "platform/prefs/pref_store.h"

#include "platform/prefs/prefs_test_util.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <random>
#include <regex>

namespace vexa {
namespace {

namespace fs = std::filesystem;
using test::Messages;
using test::TempDir;

// Goes past PrefStore to write contents it would never produce itself. sqlite3_open creates a
// missing file, so the same helper builds new databases and alters existing ones.
void runSql(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    // A failed statement is only recorded, not fatal, so the message is still freed and the
    // connection closed. Freeing a null message is harmless.
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(db);
}

// A fixed seed gives the same bytes on every run, so a failing case can be repeated.
std::string randomBytes(std::size_t count, unsigned seed) {
    std::mt19937 random(seed);
    std::string bytes(count, '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    return bytes;
}

// A real store with enough keys to span many pages.
void writeBigStore(const fs::path& file) {
    PrefStore store = PrefStore::open(file);
    // The values alone come to 400 * 300 = 120,000 bytes, about 30 pages of 4096, which leaves
    // room for the cases that cut the file in half or overwrite a page in its middle.
    for (int n = 0; n < 400; ++n) store.setString("key" + std::to_string(n), std::string(300, 'a' + n % 26));
    ASSERT_TRUE(store.commit());
}

struct DamageCase {
    const char* name;
    std::function<void(const fs::path&)> make;
    const char* reason; // part of the message; SQLite words its own findings differently across versions
};

class DamagedStore : public testing::TestWithParam<DamageCase> {};

TEST_P(DamagedStore, IsMovedAsideIntactAndTheStoreStartsEmpty) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite";
    GetParam().make(file);
    // Read before the store opens the file, as the reference for the byte comparisons below.
    const std::string original = test::readBytes(file);

    Messages messages;
    // Declared outside the block so that the name is still known after the first store is
    // destroyed and the file is opened again.
    std::string moved;
    {
        PrefStore store = PrefStore::open(file, messages.sink());
        ASSERT_EQ(messages.lines.size(), 1u);
        const std::string& line = messages.lines[0];
        // The three groups capture the original path, the reason and the new path. The whole line
        // has to match, so a change to the message's wording needs a change here.
        const std::regex shape("prefs: (.+) is not a readable preference store \\((.+)\\); moved it to (.+) and "
                               "started empty");
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, shape)) << line;
        EXPECT_EQ(m[1].str(), file.string());
        EXPECT_NE(m[2].str().find(GetParam().reason), std::string::npos) << line;
        moved = m[3].str();
        // The suffix is eight digits, six digits and an optional counter for when that name is
        // already taken.
        EXPECT_TRUE(std::regex_match(moved, std::regex(".*/prefs\\.sqlite\\.damaged-[0-9]{8}-[0-9]{6}(-[0-9]+)?")))
            << moved;
        EXPECT_EQ(test::readBytes(moved), original) << "the damaged file is kept byte for byte";

        EXPECT_TRUE(store.persistent());
        EXPECT_TRUE(store.entries().empty());
        store.setInt("fresh", 1);
        EXPECT_TRUE(store.commit());
    }
    PrefStore reopened = PrefStore::open(file, messages.sink());
    // Both opens log to the same sink, so a count that is still 1 means the replacement file
    // opened without complaint.
    EXPECT_EQ(messages.lines.size(), 1u) << messages.lines.back();
    EXPECT_EQ(reopened.getInt("fresh"), 1);
    EXPECT_EQ(test::readBytes(moved), original);
}

INSTANTIATE_TEST_SUITE_P(
    Files, DamagedStore,
    testing::Values(
        DamageCase{"RandomBytes", [](const fs::path& f) { test::writeBytes(f, randomBytes(4096, 7)); },
                   "not an SQLite database"},
        DamageCase{"ShortText", [](const fs::path& f) { test::writeBytes(f, "hello"); }, "not an SQLite database"},
        DamageCase{"HeaderOnly",
                   [](const fs::path& f) { test::writeBytes(f, std::string("SQLite format 3\0", 16) + "junk"); },
                   "SQLite"},
        DamageCase{"OtherProgramsDatabase",
                   [](const fs::path& f) {
                       // A sound SQLite file with no prefs table and user_version left at its
                       // default of 0. The two cases after it set the version to 1 and expect a
                       // more specific reason instead.
                       runSql(f, "CREATE TABLE scores (name TEXT, points INTEGER); INSERT INTO scores VALUES ('a', 1);");
                   },
                   "another program"},
        DamageCase{"WrongColumns",
                   [](const fs::path& f) {
                       runSql(f, "CREATE TABLE prefs (name TEXT, data BLOB); PRAGMA user_version = 1;");
                   },
                   "unexpected columns"},
        DamageCase{"NoTable", [](const fs::path& f) { runSql(f, "CREATE TABLE x (a); PRAGMA user_version = 1;"); },
                   "no prefs table"},
        DamageCase{"CheckViolation",
                   [](const fs::path& f) {
                       // Committing an empty store creates the real table. The temporary store is
                       // destroyed at the end of this statement, before the raw SQL runs.
                       PrefStore::open(f).commit();
                       // The table's own CHECK would refuse type 7, so it is switched off for this
                       // connection. The row then breaks the constraint when the file is checked
                       // on opening.
                       runSql(f, "PRAGMA ignore_check_constraints = ON; INSERT INTO prefs VALUES ('odd', 7, 1);");
                   },
                   "CHECK constraint"},
        DamageCase{"UnknownValueType",
                   [](const fs::path& f) {
                       // This table has the right columns but no CHECK on type, so the row breaks
                       // no constraint and the unknown type has to be caught when the rows are
                       // read.
                       runSql(f, "CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER, value ANY) STRICT;"
                                 "INSERT INTO prefs VALUES ('odd', 7, 1); PRAGMA user_version = 1;");
                   },
                   "unknown type 7"},
        DamageCase{"IntBeyond32Bits",
                   [](const fs::path& f) {
                       PrefStore::open(f).commit();
                       // The number is 2 to the power of 40. SQLite stores 64-bit integers and
                       // takes it without complaint, so the store itself must refuse it rather
                       // than cut it down to an int.
                       runSql(f, "INSERT INTO prefs VALUES ('big', 1, 1099511627776);");
                   },
                   "beyond 32 bits"},
        DamageCase{"TextUnderIntType",
                   [](const fs::path& f) {
                       PrefStore::open(f).commit();
                       // The value column accepts any kind of data, so text under the integer type
                       // is legal to SQLite and only the store can see the mismatch.
                       runSql(f, "INSERT INTO prefs VALUES ('t', 1, 'five');");
                   },
                   "holds text"},
        DamageCase{"Truncated",
                   [](const fs::path& f) {
                       writeBigStore(f);
                       // The start of the file survives, so it still looks like an SQLite database
                       // and the damage shows only further in.
                       fs::resize_file(f, fs::file_size(f) / 2);
                   },
                   ""},
        DamageCase{"GarbledPage",
                   [](const fs::path& f) {
                       writeBigStore(f);
                       std::string bytes = test::readBytes(f);
                       const std::string junk = randomBytes(4096, 11);
                       // Overwrites 4096 bytes from offset 12288 and keeps the file's length, so
                       // neither the header nor the size gives the damage away.
                       bytes.replace(4096 * 3, junk.size(), junk);
                       test::writeBytes(f, bytes);
                   },
                   ""}),
    [](const testing::TestParamInfo<DamageCase>& param) { return param.param.name; });

TEST(DamagedStoreSideFiles, WalAndShmMoveWithTheFile) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite";
    test::writeBytes(file, randomBytes(2048, 3));
    test::writeBytes(dir / "prefs.sqlite-wal", "wal bytes");
    test::writeBytes(dir / "prefs.sqlite-shm", "shm bytes");
    Messages messages;
    PrefStore store = PrefStore::open(file, messages.sink());
    ASSERT_EQ(messages.lines.size(), 1u);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(messages.lines[0], m, std::regex("moved it to (.+) and started empty")));
    const std::string moved = m[1].str();
    // SQLite finds a journal by the database's name, so an old one left in place would be taken as
    // belonging to the new file.
    EXPECT_NE(test::readBytes(dir / "prefs.sqlite-wal"), "wal bytes") << "the new store must not reuse the old journal";
    // The side files keep their suffixes after the new name, so the set still belongs together and
    // can be opened as one database.
    EXPECT_EQ(test::readBytes(moved + "-wal"), "wal bytes");
    EXPECT_EQ(test::readBytes(moved + "-shm"), "shm bytes");
    store.setInt("a", 1);
    EXPECT_TRUE(store.commit());
    EXPECT_EQ(PrefStore::open(file).getInt("a"), 1);
}

// A journal left beside no database, or beside a 0-byte one (which holds nothing), goes aside
// with it: replayed into the new store it would damage it.
TEST(DamagedStoreSideFiles, LeftoverJournalWithoutItsDatabaseIsMovedAside) {
    struct Case {
        const char* main; // what stands at the store's name
        bool zeroBytes;
        int movedAside; // files under a ".damaged-" name afterwards
    };
    // With no database only the journal moves, which makes one file; a 0-byte database moves along
    // with its journal, which makes two.
    for (const Case& c : {Case{"missing", false, 1}, Case{"empty", true, 2}}) {
        SCOPED_TRACE(c.main);
        TempDir dir;
        const fs::path file = dir / "prefs.sqlite";
        if (c.zeroBytes) test::writeBytes(file, "");
        test::writeBytes(dir / "prefs.sqlite-wal", randomBytes(4096, 5));
        Messages messages;
        PrefStore store = PrefStore::open(file, messages.sink());
        ASSERT_EQ(messages.lines.size(), 1u);
        // The message has to say which of the two situations was found, so the case's word is part
        // of the expected text.
        EXPECT_NE(messages.lines[0].find(std::string("is ") + c.main + " but its journal files"), std::string::npos)
            << messages.lines[0];
        EXPECT_TRUE(store.persistent());
        store.setInt("a", 1);
        EXPECT_TRUE(store.commit());
        EXPECT_EQ(PrefStore::open(file).getInt("a"), 1);
        int aside = 0;
        for (const std::string& name : dir.names()) aside += name.find(".damaged-") != std::string::npos ? 1 : 0;
        EXPECT_EQ(aside, c.movedAside);
    }
}

TEST(DamagedStoreSideFiles, NamesAreUniqueWhenTheFirstChoiceIsTaken) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite";
    std::vector<fs::path> seen;
    // Calls within the same second share a timestamp, so a later one has to pick another name.
    // damagedFileName only proposes a name; it counts as taken once a file is written under it.
    for (int n = 0; n < 3; ++n) {
        fs::path name = damagedFileName(file);
        EXPECT_FALSE(fs::exists(name));
        // After the second round only a "-wal" file exists, so the existence check above would
        // pass if that name came back. Comparing with the names already seen catches it.
        EXPECT_EQ(std::find(seen.begin(), seen.end(), name), seen.end());
        seen.push_back(name);
        // A side file alone also makes a name taken.
        test::writeBytes(n == 1 ? fs::path(name.string() + "-wal") : name, "x");
    }
}

} // namespace
} // namespace vexa
