/*
 * Drives the prefs command line in-process through runPrefsCommand and checks the exit code,
 * standard output and error text. The fixture hands over a path, not an open store, so state
 * passes from one run to the next through the SQLite file alone. The tests expect 0 for success, 1
 * when a key or file is absent or a result cannot be saved, and 2 for bad usage or rejected input.
 * Rejection tests then list the store to show that nothing changed. The last test uses the
 * overload that works on a store the caller already has open.
 */
#include "platform/prefs/prefs_command.h"

#include "platform/prefs/prefs_test_util.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <sstream>

namespace vexa {
namespace {

// Keeps the two streams apart, so a test can require that a failure leaves standard output empty.
struct Result {
    int code;
    std::string out;
    std::string err;
};

// Each run opens the store afresh, as the executable does.
class PrefsCommand : public testing::Test {
protected:
    // json is passed beside the arguments, not as one of them. The store is closed again before
    // this returns, which is what lets the next run, or a raw sqlite3 handle, see the result.
    Result run(std::vector<std::string> args, bool json = false) {
        std::ostringstream out, err;
        int code = runPrefsCommand(store_, args, json, out, err);
        return {code, out.str(), err.str()};
    }
    std::string list() { return run({"list"}).out; }

    // Must stay ahead of store_: members are initialized in the order of declaration, and store_
    // is built from dir_.
    test::TempDir dir_;
    std::filesystem::path store_ = dir_ / "prefs.sqlite";
};

// Counts line ends, so text without a final newline comes out one short; expecting 1 therefore
// also demands that the message ends its line.
int lineCount(const std::string& text) { return static_cast<int>(std::count(text.begin(), text.end(), '\n')); }

TEST_F(PrefsCommand, SetGetListDeleteReset) {
    EXPECT_EQ(run({"set", "Player_money", "int", "-2147483648"}).code, 0);
    EXPECT_EQ(run({"set", "Music_volume", "float", "0.3"}).code, 0);
    EXPECT_EQ(run({"set", "Player_name", "string", "Ayşe Yılmaz"}).code, 0);
    EXPECT_EQ(run({"set", "empty", "string", ""}).code, 0);
    // Sorted by bytes, so capitals come ahead of "empty". That line ends in a blank because its
    // value is the empty string.
    EXPECT_EQ(list(), "Music_volume float 0.3\nPlayer_money int -2147483648\nPlayer_name string Ayşe Yılmaz\n"
                      "empty string \n");

    Result got = run({"get", "Music_volume"});
    EXPECT_EQ(got.code, 0);
    EXPECT_EQ(got.out, "0.3\n");
    EXPECT_EQ(run({"get", "Player_name"}).out, "Ayşe Yılmaz\n");

    const auto listed = nlohmann::json::parse(run({"list"}, true).out);
    ASSERT_EQ(listed.size(), 4u);
    // 0.3 is a double here. It matches only if the float is written in its short form; 0.3f
    // widened to double is about 0.3000000119.
    EXPECT_EQ(listed[0], (nlohmann::json{{"key", "Music_volume"}, {"type", "float"}, {"value", 0.3}}));
    EXPECT_EQ(listed[1]["value"], -2147483648LL);
    EXPECT_EQ(nlohmann::json::parse(run({"get", "empty"}, true).out)["value"], "");

    // Differs from the stored "Player_name" in case alone and must count as absent.
    Result absent = run({"get", "player_name"});
    EXPECT_EQ(absent.code, 1);
    EXPECT_EQ(absent.out, "");
    EXPECT_NE(absent.err.find("\"player_name\""), std::string::npos) << absent.err;

    EXPECT_EQ(run({"delete", "Player_money"}).code, 0);
    // The second delete finds no key, which the command reports with 1, although
    // PrefStore::deleteKey itself lets it pass.
    EXPECT_EQ(run({"delete", "Player_money"}).code, 1);
    EXPECT_EQ(lineCount(list()), 3);
    EXPECT_EQ(run({"reset"}).code, 0);
    EXPECT_EQ(list(), "");
}

TEST_F(PrefsCommand, SetRejectsBadValuesWithOneLineAndChangesNothing) {
    run({"set", "kept", "int", "1"});
    struct Case {
        const char* type;
        const char* value;
        const char* expected; // part of the message
    };
    // The numbers sit just past the limits: INT_MAX + 1, INT_MIN - 1, and 1e39 against a largest
    // float of about 3.4e38. Blanks, trailing letters and empty text must fail too, so a parser
    // that stops at the first odd character is not enough.
    const Case cases[] = {
        {"int", "abc", "whole decimal number"}, {"int", "2147483648", "2147483647"},
        {"int", "-2147483649", "-2147483648"},  {"int", "1.5", "whole decimal"},
        {"int", "", "whole decimal"},           {"int", " 5", "whole decimal"},
        {"int", "5x", "whole decimal"},         {"float", "nan", "finite"},
        {"float", "inf", "finite"},             {"float", "1e39", "32-bit float range"},
        {"float", "zero", "finite"},            {"float", "", "finite"},
        {"bool", "true", "int, float or string"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " " + c.value);
        Result r = run({"set", "kept", c.type, c.value});
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(lineCount(r.err), 1) << r.err;
        // The message must quote the argument at fault: the type for the "bool" case, otherwise
        // the value, which for empty text means a bare pair of quotes.
        EXPECT_NE(r.err.find(std::string("\"") + (std::string(c.type) == "bool" ? c.type : c.value) + "\""),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
    }
    // One look after all cases is enough, since they all aimed at the same key.
    EXPECT_EQ(list(), "kept int 1\n");
}

TEST_F(PrefsCommand, BadUsageExitsWithTwo) {
    // In order: no command, an unknown one, a missing key, a missing value, an argument too many
    // and a missing file name.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"frobnicate"}, {"get"}, {"set", "a", "int"}, {"list", "extra"}, {"export"}}) {
        Result r = run(args);
        EXPECT_EQ(r.code, 2) << testing::PrintToString(args);
        EXPECT_EQ(lineCount(r.err), 1) << r.err;
    }
}

TEST_F(PrefsCommand, ExportThenImportRestoresEveryTypedValue) {
    // The values strain the text form: both int limits, a float with a negative exponent,
    // characters JSON has to escape, and an empty string.
    run({"set", "min", "int", "-2147483648"});
    run({"set", "max", "int", "2147483647"});
    run({"set", "vol", "float", "0.4"});
    run({"set", "neg", "float", "-1.5e-7"});
    run({"set", "name", "string", "日本語 \"quoted\" \\ / back"});
    run({"set", "blank", "string", ""});
    const std::string before = list();
    const auto file = dir_ / "backup.json";

    Result exported = run({"export", file.string()});
    ASSERT_EQ(exported.code, 0) << exported.err;
    // No WAL files either: SQLite removes them when the last connection closes, so this also shows
    // that each run closed its store.
    EXPECT_EQ(dir_.names(), (std::vector<std::string>{"backup.json", "prefs.sqlite"})) << "no temporary files left";
    const auto doc = nlohmann::json::parse(test::readBytes(file));
    EXPECT_EQ(doc["version"], 1);
    ASSERT_EQ(doc["prefs"].size(), 6u);
    EXPECT_EQ(doc["prefs"][0], (nlohmann::json{{"key", "blank"}, {"type", "string"}, {"value", ""}}));
    // Sorted, the keys are blank, max, min, name, neg, vol, so index 5 is "vol".
    EXPECT_EQ(doc["prefs"][5]["value"], 0.4) << "floats are written in their shortest form";

    // The reset makes sure the values below come from the backup; "other" is there to show that
    // import merges and does not replace.
    run({"reset"});
    run({"set", "other", "int", "3"});
    Result imported = run({"import", file.string()});
    ASSERT_EQ(imported.code, 0) << imported.err;
    EXPECT_NE(imported.out.find("6"), std::string::npos);
    EXPECT_EQ(run({"get", "other"}).out, "3\n") << "import leaves other keys alone";
    // Removed so that the listing can be compared with the one from before the export.
    run({"delete", "other"});
    EXPECT_EQ(list(), before);
}

TEST_F(PrefsCommand, ExportToAnUnwritablePlaceFails) {
    // Export does not create missing parent folders, unlike opening a store.
    Result r = run({"export", (dir_ / "no-such-folder" / "x.json").string()});
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("no-such-folder/x.json"), std::string::npos) << r.err;
}

TEST_F(PrefsCommand, ImportOfAMissingFileFails) {
    Result r = run({"import", (dir_ / "absent.json").string()});
    // 1, not the 2 of a malformed file: there was nothing to read, so no content was rejected.
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.err.find("absent.json"), std::string::npos) << r.err;
}

TEST_F(PrefsCommand, MalformedImportNamesThePlaceAndWritesNothing) {
    run({"set", "keep", "int", "7"});
    // Stands at index 0 in the cases built with file(), which puts the faulty entry at /prefs/1.
    // An import that wrote while reading would leave "good" behind, so the whole file has to be
    // checked before the first write.
    const std::string good = R"({"key": "good", "type": "int", "value": 1})";
    auto file = [&](const std::string& entries) { return R"({"version": 1, "prefs": [)" + good + "," + entries + "]}"; };
    struct Case {
        const char* name;
        std::string text;
        const char* place;
        const char* expected;
    };
    // Syntax errors are placed by line and column, errors of structure by a JSON pointer, with "/"
    // for the top level. A repeated key is reported at its second use and names the first. A
    // repeated member has to be noticed during parsing, because a finished nlohmann::json object
    // holds one value per name.
    const Case cases[] = {
        {"bad JSON", R"({"version": 1, "prefs": [)" + good + ",", "line 1, column", "expected valid JSON"},
        {"empty file", "", "line 1, column 1", "expected valid JSON"},
        {"not an object", "[]", "/", "expected an object"},
        {"wrong version", R"({"version": 2, "prefs": []})", "/version", "expected 1"},
        {"missing prefs", R"({"version": 1})", "/", "\"prefs\""},
        {"extra top member", R"({"version": 1, "prefs": [], "x": 0})", "/x", "no member \"x\""},
        {"prefs not array", R"({"version": 1, "prefs": {}})", "/prefs", "expected a list"},
        {"entry not object", file("3"), "/prefs/1", "expected an object"},
        {"unknown type", file(R"({"key": "a", "type": "bool", "value": true})"), "/prefs/1/type", "\"int\""},
        {"int as text", file(R"({"key": "a", "type": "int", "value": "5"})"), "/prefs/1/value", "whole number"},
        {"int too big", file(R"({"key": "a", "type": "int", "value": 2147483648})"), "/prefs/1/value",
         "-2147483648 to 2147483647"},
        {"int too small", file(R"({"key": "a", "type": "int", "value": -2147483649})"), "/prefs/1/value",
         "-2147483648 to 2147483647"},
        {"int with fraction", file(R"({"key": "a", "type": "int", "value": 1.5})"), "/prefs/1/value",
         "whole number"},
        {"float too big", file(R"({"key": "a", "type": "float", "value": 1e39})"), "/prefs/1/value",
         "32-bit float range"},
        {"float as text", file(R"({"key": "a", "type": "float", "value": "0.5"})"), "/prefs/1/value", "finite"},
        {"string as number", file(R"({"key": "a", "type": "string", "value": 5})"), "/prefs/1/value",
         "expected a string"},
        {"empty key", file(R"({"key": "", "type": "int", "value": 5})"), "/prefs/1/key", "non-empty string"},
        {"missing value", file(R"({"key": "a", "type": "int"})"), "/prefs/1", "\"value\" member"},
        {"extra member", file(R"({"key": "a", "type": "int", "value": 1, "note": 2})"), "/prefs/1/note",
         "no member \"note\""},
        {"duplicate key", file(R"({"key": "a", "type": "int", "value": 1}, {"key": "a", "type": "int", "value": 2})"),
         "/prefs/2/key", "first at /prefs/1"},
        {"duplicate member", file(R"({"key": "a", "type": "int", "value": 1, "value": 2})"), "/prefs/1/value",
         "appears twice"},
    };
    const auto path = dir_ / "bad.json";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::writeBytes(path, c.text);
        Result r = run({"import", path.string()});
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(lineCount(r.err), 1) << r.err;
        // The file's path comes right before the place, so the two are searched for as one piece.
        EXPECT_NE(r.err.find(path.string() + ": " + c.place), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(c.expected), std::string::npos) << r.err;
        EXPECT_EQ(list(), "keep int 7\n") << "nothing may be imported from a bad file";
    }
}

TEST_F(PrefsCommand, TextThatIsNotUtf8IsRefusedAtTheDoor) {
    run({"set", "name", "string", "kept"});
    // A byte that UTF-8 does not use, a lead byte with nothing after it, and a fault in the key
    // instead of the value.
    const std::vector<std::vector<std::string>> refused = {
        {"set", "name", "string", "\xff"},
        {"set", "name", "string", "ok\xc3"},
        {"set", "n\xe9" "me", "int", "1"},
    };
    for (const auto& args : refused) {
        SCOPED_TRACE(args[1] + " " + args[3]);
        Result r = run(args);
        // The command reports bad text as a failure; PrefStore on its own would drop the write
        // with a message and carry on.
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(lineCount(r.err), 1) << r.err;
        EXPECT_NE(r.err.find("not UTF-8"), std::string::npos) << r.err;
    }
    EXPECT_EQ(list(), "name string kept\n");
    EXPECT_EQ(nlohmann::json::parse(run({"list"}, true).out).size(), 1u);
}

// A store another tool wrote may hold what JSON cannot; export still works, says so in one
// line, and import reads the file back.
TEST_F(PrefsCommand, ValuesJsonCannotHoldAreExportedInAFormImportReadsBack) {
    // Also creates the file and its table, which the raw INSERT below depends on.
    run({"set", "plain", "int", "4"});
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(store_.c_str(), &db), SQLITE_OK);
    // Type 2 is float and 3 is string, as the final listing shows. The blob is "caf" and a lone E9
    // byte, which is not UTF-8. 9e999 overflows to infinity in SQLite, and NULL stands for NaN
    // because SQLite stores a NaN as NULL.
    const char* sql = "INSERT INTO prefs (key, type, value) VALUES ('text', 3, CAST(X'636166E9' AS TEXT)),"
                      " ('big', 2, 9e999), ('small', 2, -9e999), ('nan', 2, NULL)";
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);

    // Reading must still succeed with valid JSON on standard output, while the note about the
    // replaced values goes to the error stream as one line.
    for (const std::vector<std::string>& args : {std::vector<std::string>{"list"}, {"get", "text"}}) {
        Result r = run(args, true);
        EXPECT_EQ(r.code, 0) << r.err;
        EXPECT_TRUE(nlohmann::json::accept(r.out)) << r.out;
        EXPECT_EQ(lineCount(r.err), 1) << r.err;
    }
    const auto file = dir_ / "old.json";
    Result exported = run({"export", file.string()});
    EXPECT_EQ(exported.code, 0) << exported.err;
    EXPECT_EQ(lineCount(exported.err), 1) << exported.err;
    // text, big, small and nan; "plain" needs no replacement and is not counted.
    EXPECT_NE(exported.err.find("4 keys"), std::string::npos) << exported.err;

    run({"reset"});
    Result imported = run({"import", file.string()});
    EXPECT_EQ(imported.code, 0) << imported.err;
    // Infinities become the largest float of their sign, NaN becomes 0, and the bad byte becomes
    // U+FFFD, which is EF BF BD in UTF-8.
    EXPECT_EQ(list(), "big float 3.4028235e+38\nnan float 0\nplain int 4\nsmall float -3.4028235e+38\n"
                      "text string caf\xef\xbf\xbd\n");
}

TEST_F(PrefsCommand, DamagedStoreIsReportedAndTheCommandStillWorks) {
    test::writeBytes(store_, "this is no database");
    Result r = run({"set", "a", "int", "1"});
    // Still a success: the damaged file is moved aside, and the value goes into a new store at the
    // same path.
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(lineCount(r.err), 1);
    EXPECT_NE(r.err.find("moved it to"), std::string::npos) << r.err;
    EXPECT_EQ(list(), "a int 1\n");
}

TEST_F(PrefsCommand, ChangesThatCannotBeSavedFail) {
    // A plain file in the place of a folder, so the store falls back to memory and its commit
    // fails. The command has to turn that into a 1, as the value is gone once it returns.
    test::writeBytes(dir_ / "file", "x");
    std::ostringstream out, err;
    int code = runPrefsCommand(dir_ / "file" / "prefs.sqlite", {"set", "a", "int", "1"}, false, out, err);
    EXPECT_EQ(code, 1);
    EXPECT_EQ(lineCount(err.str()), 2) << err.str(); // why the store is in memory, and that the change is lost
}

TEST(PrefsCommandOnAStore, WorksOnAnOpenStoreAndCommitsIt) {
    test::TempDir dir;
    const auto file = dir / "prefs.sqlite";
    PrefStore store = PrefStore::open(file);
    // Left uncommitted on purpose: the command's commit covers the whole store, so this write must
    // reach the file together with "cli".
    store.setInt("game", 1);
    std::ostringstream out, err;
    EXPECT_EQ(runPrefsCommand(store, {"set", "cli", "string", "x"}, false, out, err), 0);
    EXPECT_FALSE(store.dirty());
    PrefStore seen = PrefStore::open(file);
    EXPECT_EQ(seen.getInt("game"), 1);
    EXPECT_EQ(seen.getString("cli"), "x");
}

} // namespace
} // namespace vexa
