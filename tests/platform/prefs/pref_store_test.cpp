/*
 * Pins down how PrefStore behaves: typed reads with a caller's default, values it refuses, what
 * marks it dirty, and when changes reach the SQLite file. The tests on files share one path: open
 * a store inside a TempDir, change it, commit, then look at the file through a second open or a
 * raw sqlite3 handle. Uncommitted changes are visible through the store object that holds them but
 * not in the file. A Messages sink records what the store says and has to live as long as the
 * store it was given to.
 */
#include "platform/prefs/pref_store.h"

#include "platform/prefs/prefs_test_util.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>

namespace vexa {
namespace {

using test::Messages;
using test::TempDir;

// Compares the bytes because == calls -0.0f and 0.0f equal, which would hide a lost sign.
bool sameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Runs a query on the raw file, the way another process would see it.
std::string queryText(const std::filesystem::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    // Stays as the result when the query cannot be prepared or gives no row, so the caller's
    // comparison fails and shows why.
    std::string result = "<error>";
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        result = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    // The column text belongs to the statement, so it had to be copied into result before this
    // call frees it. Closing comes last because sqlite3_close refuses while a statement is still
    // open.
    sqlite3_finalize(s);
    sqlite3_close(db);
    return result;
}

TEST(PrefStore, AbsentKeysReadAsTheCallersDefaultOrZero) {
    PrefStore store;
    EXPECT_EQ(store.getInt("missing"), 0);
    EXPECT_EQ(store.getInt("missing", 15), 15);
    EXPECT_EQ(store.getFloat("missing"), 0.f);
    EXPECT_EQ(store.getFloat("missing", 0.4f), 0.4f);
    EXPECT_EQ(store.getString("missing"), "");
    EXPECT_EQ(store.getString("missing", "tr"), "tr");
    // Checked after the reads above: asking with a default must not create the key.
    EXPECT_FALSE(store.hasKey("missing"));
    EXPECT_FALSE(store.entry("missing"));
}

TEST(PrefStore, ReadingAnotherTypeThanWrittenGivesTheDefault) {
    PrefStore store;
    store.setInt("i", 5);
    store.setFloat("f", 2.5f);
    // Text that looks like a number on purpose: getInt must give its default here, not convert it
    // to 7.
    store.setString("s", "7");
    struct Case {
        const char* key;
        bool intReadable, floatReadable, stringReadable;
    };
    for (const Case& c : {Case{"i", true, false, false}, Case{"f", false, true, false}, Case{"s", false, false, true}}) {
        SCOPED_TRACE(c.key);
        EXPECT_TRUE(store.hasKey(c.key));
        // -9 and "def" differ from all three stored values, so getting one back means the default
        // was used. For "i", getInt gives 5 and getFloat gives -9, which matches true and false in
        // the table.
        EXPECT_EQ(store.getInt(c.key, -9) != -9, c.intReadable);
        EXPECT_EQ(store.getFloat(c.key, -9.f) != -9.f, c.floatReadable);
        EXPECT_EQ(store.getString(c.key, "def") != "def", c.stringReadable);
    }
    // A write of another type replaces the value and its type.
    store.setString("i", "now text");
    EXPECT_EQ(store.getInt("i", -1), -1);
    EXPECT_EQ(store.getString("i"), "now text");
    EXPECT_EQ(store.entry("i")->type, PrefType::String);
}

// Every value reads back exactly, at once and from the file after a reopen.
TEST(PrefStore, ValuesRoundTripInMemoryAndThroughTheFile) {
    const std::vector<std::pair<std::string, int>> ints = {
        {"zero", 0}, {"negative", -42}, {"min", INT_MIN}, {"max", INT_MAX}, {"one", 1}};
    // Chosen for what a detour through text or double arithmetic could lose: the sign of zero, the
    // smallest denormal, the largest finite value and digits at the edge of float precision.
    const std::vector<std::pair<std::string, float>> floats = {
        {"point4", 0.4f},
        {"pi", 3.14159274f},
        {"negzero", -0.0f},
        {"tiny", std::numeric_limits<float>::denorm_min()},
        {"huge", FLT_MAX},
        {"neg", -1234.5678f},
    };
    // The "nul" text is built with its length, 6 + 1 + 5 = 12, since the constructor would
    // otherwise stop at the zero byte. The last key holds a quote and SQL, which would break a
    // statement made by pasting the key into it.
    const std::vector<std::pair<std::string, std::string>> strings = {
        {"empty", ""},
        {"unicode", "Çağrı ünïcode 日本語 🚗"},
        {"lines", "a\nb\tc \"quoted\" 'single'"},
        {"nul", std::string("before\0after", 12)},
        {"long", std::string(20000, 'x')},
        {"Robert'); DROP TABLE prefs;--", "still just a key"},
    };
    // Runs on the writing store and on the reopened one. The defaults 99 and "def" are not among
    // the expected values, so a missing key cannot pass as a match, and the size check (5 + 6 + 6
    // = 17) catches extra entries.
    auto check = [&](const PrefStore& store) {
        for (const auto& [key, v] : ints) EXPECT_EQ(store.getInt(key, 99), v) << key;
        for (const auto& [key, v] : floats)
            EXPECT_TRUE(sameBits(store.getFloat(key, 99.f), v)) << key << " read " << store.getFloat(key);
        for (const auto& [key, v] : strings) EXPECT_EQ(store.getString(key, "def"), v) << key;
        EXPECT_EQ(store.entries().size(), ints.size() + floats.size() + strings.size());
    };

    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    Messages messages;
    {
        PrefStore store = PrefStore::open(file, messages.sink());
        for (const auto& [key, v] : ints) store.setInt(key, v);
        for (const auto& [key, v] : floats) store.setFloat(key, v);
        for (const auto& [key, v] : strings) store.setString(key, v);
        // Still before the commit: pending writes must be readable at once.
        check(store);
        EXPECT_TRUE(store.commit());
    }
    // The first store is gone by now, so these values can only come from the file.
    PrefStore reopened = PrefStore::open(file, messages.sink());
    check(reopened);
    EXPECT_FALSE(reopened.dirty());
    // front() runs only when the expectation fails, which means there is at least one line to
    // show.
    EXPECT_TRUE(messages.lines.empty()) << messages.lines.front();
}

// What JSON cannot hold never gets in: the old value stays and one line says why.
TEST(PrefStore, RefusesTextThatIsNotUtf8AndFloatsThatAreNotFinite) {
    struct Case {
        const char* what;
        std::function<void(PrefStore&)> write;
        const char* said;
    };
    // The byte cases each break UTF-8 differently: a lead byte without its followers, a three-byte
    // character cut after two, '/' spelled in two bytes, and the surrogate U+D800. The bad key is
    // split into two literals because \xff would otherwise take the following 'a' as another hex
    // digit.
    const Case cases[] = {
        {"bad byte", [](PrefStore& s) { s.setString("name", "caf\xe9"); }, "not UTF-8"},
        {"cut sequence", [](PrefStore& s) { s.setString("name", "\xe6\x97"); }, "not UTF-8"},
        {"overlong", [](PrefStore& s) { s.setString("name", "\xc0\xaf"); }, "not UTF-8"},
        {"surrogate", [](PrefStore& s) { s.setString("name", "\xed\xa0\x80"); }, "not UTF-8"},
        {"bad key", [](PrefStore& s) { s.setInt("n\xff" "ame", 3); }, "key that is not UTF-8"},
        {"inf", [](PrefStore& s) { s.setFloat("name", std::numeric_limits<float>::infinity()); }, "not finite"},
        {"-inf", [](PrefStore& s) { s.setFloat("name", -std::numeric_limits<float>::infinity()); }, "not finite"},
        {"nan", [](PrefStore& s) { s.setFloat("name", std::numeric_limits<float>::quiet_NaN()); }, "not finite"},
        {"1e300 as float", [](PrefStore& s) { s.setFloat("name", static_cast<float>(1e300)); }, "not finite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Messages messages;
        TempDir dir;
        PrefStore store = PrefStore::open(dir / "prefs.sqlite", messages.sink());
        // Gives the refused write an old value to damage; for the bad key, the entry count below
        // shows that nothing was added beside it.
        store.setString("name", "kept");
        store.commit();
        c.write(store);
        EXPECT_EQ(store.getString("name"), "kept");
        EXPECT_EQ(store.entries().size(), 1u);
        // Exactly one line also proves that opening and the first commit said nothing.
        ASSERT_EQ(messages.lines.size(), 1u);
        EXPECT_NE(messages.lines[0].find(c.said), std::string::npos) << messages.lines[0];
    }
    // The counterpart: valid text with three-byte and four-byte characters must get through the
    // same check.
    PrefStore store;
    store.setString("unicode", "日本語 🚗");
    EXPECT_EQ(store.getString("unicode"), "日本語 🚗");
}

TEST(PrefStore, KeysAreCaseSensitive) {
    PrefStore store;
    store.setInt("Gr", 1);
    store.setInt("gr", 2);
    store.setInt("GR", 3);
    EXPECT_EQ(store.getInt("Gr"), 1);
    EXPECT_EQ(store.getInt("gr"), 2);
    EXPECT_EQ(store.getInt("GR"), 3);
    EXPECT_FALSE(store.hasKey("gR"));
    // Deleting has to match case as strictly as reading does, or "Gr" and "GR" would go too.
    store.deleteKey("gr");
    EXPECT_TRUE(store.hasKey("Gr"));
    EXPECT_TRUE(store.hasKey("GR"));
}

TEST(PrefStore, EntriesAreSortedByKey) {
    PrefStore store;
    store.setString("b", "x");
    store.setInt("B", 1);
    store.setFloat("a", 1.5f);
    std::vector<std::string> keys;
    for (const PrefEntry& e : store.entries()) keys.push_back(e.key);
    // Byte order, not alphabetical order: 'B' is 0x42 and sorts ahead of 'a' (0x61) and 'b'
    // (0x62), whatever the order of the writes.
    EXPECT_EQ(keys, (std::vector<std::string>{"B", "a", "b"}));
    const PrefEntry a = store.entries()[1];
    EXPECT_EQ(a.type, PrefType::Float);
    EXPECT_EQ(a.f, 1.5f);
}

TEST(PrefStore, DeleteOneAndDeleteAllPersist) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    {
        PrefStore store = PrefStore::open(file);
        store.setInt("a", 1);
        store.setInt("b", 2);
        store.setInt("c", 3);
        store.commit();
        store.deleteKey("b");
        // Deleting an absent key is allowed and must not disturb the delete pending beside it.
        store.deleteKey("never there");
        EXPECT_FALSE(store.hasKey("b"));
        EXPECT_EQ(store.getInt("b", -1), -1);
        store.commit();
    }
    {
        PrefStore store = PrefStore::open(file);
        EXPECT_EQ(store.entries().size(), 2u);
        EXPECT_FALSE(store.hasKey("b"));
        store.deleteAll();
        EXPECT_TRUE(store.entries().empty());
        EXPECT_FALSE(store.hasKey("a"));
        store.setInt("after", 9); // written in the same commit as the wipe
        store.commit();
    }
    PrefStore store = PrefStore::open(file);
    // "a" and "c" fell to the wipe while "after" survived, so one commit must apply the wipe ahead
    // of the writes that came after it.
    ASSERT_EQ(store.entries().size(), 1u);
    EXPECT_EQ(store.getInt("after"), 9);
}

TEST(PrefStore, WritesReachTheFileOnlyAtCommit) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    PrefStore store = PrefStore::open(file);
    store.setInt("kept", 1);
    store.commit();
    // Set and then wiped with no commit in between, so this key must not show up in the file at
    // any point.
    store.setInt("pending", 2);
    store.deleteAll();
    // A second store reads the file while the first still holds its pending wipe, so it must see
    // the state of the last commit.
    EXPECT_EQ(PrefStore::open(file).getInt("kept"), 1) << "a wipe must not land before the commit";
    EXPECT_FALSE(PrefStore::open(file).hasKey("pending"));
    store.commit();
    EXPECT_TRUE(PrefStore::open(file).entries().empty());
}

TEST(PrefStore, CommitWritesOnlyWhenSomethingChanged) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    PrefStore store = PrefStore::open(file);
    EXPECT_FALSE(store.dirty());
    store.setInt("a", 1);
    store.setFloat("f", -0.0f);
    store.commit();

    sqlite3* watcher = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.c_str(), &watcher, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
    auto dataVersion = [&] {
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(watcher, "PRAGMA data_version", -1, &s, nullptr);
        sqlite3_step(s);
        int v = sqlite3_column_int(s, 0);
        sqlite3_finalize(s);
        return v;
    };
    // Taken after the setup commit, so that commit does not count as a change.
    const int before = dataVersion();

    struct Step {
        const char* what;
        std::function<void()> change;
        bool dirties;
    };
    // The steps build on each other, so their order matters: "0 after -0" needs f to be -0, the
    // type change needs a to be 2 already, and the wipe needs f as the one key left after the
    // delete. The last wipe then finds nothing to remove.
    const std::vector<Step> steps = {
        {"nothing", [] {}, false},
        {"same int again", [&] { store.setInt("a", 1); }, false},
        {"same -0 again", [&] { store.setFloat("f", -0.0f); }, false},
        {"0 after -0", [&] { store.setFloat("f", 0.0f); }, true},
        {"deleting an absent key", [&] { store.deleteKey("absent"); }, false},
        {"a new value", [&] { store.setInt("a", 2); }, true},
        {"same value, other type", [&] { store.setFloat("a", 2.f); }, true},
        {"a delete", [&] { store.deleteKey("a"); }, true},
        {"a wipe", [&] { store.deleteAll(); }, true},
        {"a wipe of an empty store", [&] { store.deleteAll(); }, false},
    };
    int last = before;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        // dirty() must agree with the file: a step that leaves the store clean must also leave
        // data_version alone after the commit. Going from -0 to 0 counts as a change although the
        // two compare equal.
        EXPECT_EQ(store.dirty(), step.dirties);
        EXPECT_TRUE(store.commit());
        EXPECT_FALSE(store.dirty());
        const int now = dataVersion();
        EXPECT_EQ(now != last, step.dirties);
        // Moves the baseline on, so each step is judged against the one before it.
        last = now;
    }
    sqlite3_close(watcher);
}

TEST(PrefStore, CreatesMissingFoldersAndAWalFileWithASchemaVersion) {
    TempDir dir;
    const auto file = dir.path() / "a" / "b" / "prefs.sqlite";
    Messages messages;
    PrefStore store = PrefStore::open(file, messages.sink());
    EXPECT_TRUE(store.persistent());
    EXPECT_EQ(store.file(), file);
    EXPECT_TRUE(messages.lines.empty());
    store.setString("x", "y");
    store.commit();
    EXPECT_TRUE(std::filesystem::exists(file));
    // Asked through a separate connection, which shows that WAL mode is recorded in the file and
    // is not just a setting of the store's own connection.
    EXPECT_EQ(queryText(file, "PRAGMA journal_mode"), "wal");
    EXPECT_EQ(queryText(file, "PRAGMA user_version"), "1");
    EXPECT_EQ(queryText(file, "SELECT value FROM prefs WHERE key = 'x'"), "y");
}

TEST(PrefStore, ANameThatLooksLikeAUriIsJustAFileName) {
    TempDir dir;
    // The name must be relative to begin with "file:", so the test has to work from inside the
    // temp folder.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    {
        // Read as a URI, this would mean a file "odd" opened read-only, and the commit below would
        // fail.
        PrefStore store = PrefStore::open("file:odd?mode=ro");
        store.setInt("a", 1);
        EXPECT_TRUE(store.commit());
    }
    EXPECT_EQ(PrefStore::open("file:odd?mode=ro").getInt("a"), 1);
    // The current folder belongs to the whole process. It is put back before dir is removed, or
    // later tests would run in a folder that no longer exists.
    std::filesystem::current_path(previous);
    EXPECT_TRUE(std::filesystem::exists(dir / "file:odd?mode=ro"));
}

TEST(PrefStore, InMemoryStoreNeverTouchesDisk) {
    PrefStore store;
    EXPECT_FALSE(store.persistent());
    EXPECT_TRUE(store.file().empty());
    store.setInt("a", 1);
    EXPECT_TRUE(store.dirty());
    // With no file behind it, a commit succeeds and just clears the dirty state, unlike the
    // fallback store in the next test, whose commits report failure.
    EXPECT_TRUE(store.commit());
    EXPECT_FALSE(store.dirty());
    EXPECT_EQ(store.getInt("a"), 1);
}

TEST(PrefStore, UnwritablePlaceKeepsThePrefsInMemoryAndSaysSoOnce) {
    TempDir dir;
    // A plain file where the parent folder should be stops the open for all users, even root,
    // which permission bits would not.
    test::writeBytes(dir / "not-a-folder", "plain file");
    const auto file = dir / "not-a-folder" / "prefs.sqlite";
    Messages messages;
    PrefStore store = PrefStore::open(file, messages.sink());
    EXPECT_FALSE(store.persistent());
    ASSERT_EQ(messages.lines.size(), 1u);
    EXPECT_NE(messages.lines[0].find(file.string()), std::string::npos) << messages.lines[0];
    EXPECT_NE(messages.lines[0].find("in memory"), std::string::npos) << messages.lines[0];
    // Repeated failing commits, as a game loop would make them: each returns false, yet the
    // message count stays at one.
    for (int frame = 0; frame < 3; ++frame) {
        store.setInt("frame", frame);
        EXPECT_FALSE(store.commit()) << "the caller learns the change is not on disk";
        EXPECT_EQ(store.getInt("frame"), frame);
    }
    EXPECT_EQ(messages.lines.size(), 1u);
    EXPECT_EQ(test::readBytes(dir / "not-a-folder"), "plain file");
}

TEST(PrefStore, FileOfANewerVersionIsLeftUntouched) {
    TempDir dir;
    const auto file = dir / "prefs.sqlite";
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    // A version above the 1 that the store writes itself, with a table it does not know.
    sqlite3_exec(db, "CREATE TABLE prefs2 (k, v); INSERT INTO prefs2 VALUES ('a', 1); PRAGMA user_version = 7;",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);
    // Read after the close, when SQLite has finished writing, so later differences can only come
    // from the store.
    const std::string bytes = test::readBytes(file);

    Messages messages;
    PrefStore store = PrefStore::open(file, messages.sink());
    EXPECT_FALSE(store.persistent());
    EXPECT_TRUE(store.entries().empty());
    ASSERT_EQ(messages.lines.size(), 1u);
    EXPECT_NE(messages.lines[0].find("newer version"), std::string::npos) << messages.lines[0];
    store.setInt("x", 1);
    // This commit has a pending change, so it would show in the bytes below if the store still
    // wrote to the file.
    store.commit();
    EXPECT_EQ(test::readBytes(file), bytes);
    // The listing also rules out side files, such as a WAL or a copy moved aside.
    EXPECT_EQ(dir.names(), std::vector<std::string>{"prefs.sqlite"});
}

} // namespace
} // namespace vexa
