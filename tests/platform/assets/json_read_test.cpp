// Reading JSON from outside: every fault is a DataFileError with the file, the place and what was expected.
#include "platform/assets/json_read.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace vexa {
namespace {

// Malformed or unreadable JSON must end in a DataFileError, and good JSON must read just as the
// library reads it. A table of texts goes through parseJsonText, and the error's file, place and
// expectation are checked. Faults in the text or its numbers are placed by line and column,
// repeated keys and deep nesting by a JSON pointer. The later tests cover the helpers that build
// these places and descriptions, and files that cannot be read.
TEST(JsonRead, FaultsNameThePlaceAndWhatWasExpected) {
    struct Case {
        std::string text;
        const char* place;
        const char* expected;
    };
    // Columns count from 1 and point at the start of a number: in the first text 36 characters
    // come before 1e400, so it is column 37. In a pointer, "/" in a key becomes ~1 and "~" becomes
    // ~0, so the key k/~ ends as k~1~0.
    const Case cases[] = {
        {R"({"objects":[{"name":"a","position":[1e400,0,0]}]})", "line 1, column 37", "a number a double can hold"},
        {"[1,\n-1e999]", "line 2, column 1", "a number a double can hold"},
        {"{\n  \"a\": 1,\n  \"a\": 2\n}", "/a", "each key once in an object (\"a\" appears twice)"},
        {R"({"objects":[{"n":1},{"x":{"k/~":1,"k/~":2}}]})", "/objects/1/x/k~1~0", "appears twice"},
        {"{\n  \"a\": tru\n}", "line 2, column", "valid JSON"},
        {"", "line 1, column 1", "valid JSON"},
        {"[1, 2] 3", "line 1, column", "valid JSON"},
        {"\"\xff\"", "line 1, column", "valid JSON"},
        {std::string(300, '[') + std::string(300, ']'), "/", "nesting at most 256 levels deep"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 60));
        try {
            parseJsonText(c.text, "in.json");
            ADD_FAILURE() << "no error";
        } catch (const DataFileError& e) {
            EXPECT_EQ(e.file(), "in.json");
            // rfind with position 0 matches only at the start, so a place in the table may be a
            // prefix that leaves the column open.
            EXPECT_EQ(e.place().rfind(c.place, 0), 0u) << e.what();
            EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.what();
        }
    }
}

TEST(JsonRead, GoodTextReadsAsThePlainParserReadsIt) {
    const std::string text = R"({"a": [1, -2, 3.5, "x", null, true, {"b": {}}, []], "c": {"d": [[1], [2, 3]]}})";
    EXPECT_EQ(parseJsonText(text, "in.json"), nlohmann::json::parse(text));
}

TEST(JsonRead, PlacesAndDescriptions) {
    EXPECT_EQ(jsonPointerToken("a/b~c"), "a~1b~0c");
    EXPECT_EQ(lineAndColumn("ab\ncd", 0), "line 1, column 1");
    EXPECT_EQ(lineAndColumn("ab\ncd", 4), "line 2, column 2");
    // Offset 5 is the second newline, which still belongs to the line it ends.
    EXPECT_EQ(lineAt("ab\ncd\n", 5), 2);
    EXPECT_EQ(jsonKind(nlohmann::json::array()), "a list");
    EXPECT_EQ(jsonKind(1.5), "a number with a fraction");
    EXPECT_EQ(describeJson(-2), "the number -2");
    EXPECT_EQ(describeJson("x"), "the string \"x\"");
    EXPECT_EQ(describeJson(nlohmann::json::object()), "an object");
}

TEST(JsonRead, MissingFilesAndFoldersAreNamed) {
    // The second path is a folder, which exists but must be refused like a missing file.
    for (const char* path : {"/nonexistent/x.json", "/tmp"}) {
        try {
            readJsonFile(path, path);
            ADD_FAILURE() << path;
        } catch (const DataFileError& e) {
            EXPECT_EQ(e.file(), path);
            EXPECT_NE(e.expected().find("a readable file"), std::string::npos) << e.what();
        }
    }
}

} // namespace
} // namespace vexa
