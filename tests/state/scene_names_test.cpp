// The scene contract: built names spelled as scenes expect them, layer numbers shared with the
// content tools, and an engine layer that spells none of the game's names.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/physics/layers.h"
#include "state/scene_names.h"

namespace vexa_game {
namespace {

namespace fs = std::filesystem;

// Holds the scene names and layer numbers to their contract and keeps the engine sources free of
// them. Built names are compared with literals, and layer numbers with the tools' JSON file and
// the engine's table. For the engine check, contractNames gathers the names from the header's
// text, stringLiterals reduces each engine source to its strings, and matches are collected as
// faults. readText returns an empty string for a file it cannot open.
std::string readText(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(SceneNames, BuiltNames) {
    // Start positions are the prefix "Start_Position_0" followed by the slot plus one, without
    // padding, so slot 9 gives "Start_Position_010". Route targets use their number as passed.
    const std::pair<std::string, const char*> cases[] = {
        {startPositionName(0), "Start_Position_01"},
        {startPositionName(9), "Start_Position_010"},
        {startPositionName(kTimeTrialStartSlot), "Start_Position_04"},
        {routeTargetName(1), "P1_Target"},
        {routeTargetName(12), "P12_Target"},
        {routeTargetPart2Name(2), "P2_Target_Part2"},
    };
    for (const auto& [got, want] : cases) EXPECT_EQ(got, want);
}

// The content tools number layers from assets/data/layers.json; the game from the header.
TEST(SceneNames, LayersMatchTheToolsFileAndNameTheEngineTable) {
    const auto file = fs::path(VEXA_SOURCE_DIR) / "assets/data/layers.json";
    const nlohmann::json layers = nlohmann::json::parse(readText(file)).at("layers");
    const std::pair<std::string_view, int> game[] = {
        {kLayerName_Car, kLayer_Car}, {kLayerName_CarSelection, kLayer_CarSelection}, {kLayerName_Wall, kLayer_Wall}};
    // Equal sizes, together with the lookup of each game layer below, mean the file holds no layer
    // the game does not know.
    EXPECT_EQ(layers.size(), std::size(game)) << file;
    // Must run before nameToLayer is asked, as it gives the engine's table the game's names.
    nameGameLayers();
    for (const auto& [name, number] : game) {
        SCOPED_TRACE(std::string(name));
        ASSERT_TRUE(layers.contains(name)) << file;
        EXPECT_EQ(layers[std::string(name)].get<int>(), number) << file;
        EXPECT_EQ(vexa::Layers::nameToLayer(name), number);
    }
}

// The string literals of a C++ source, comments skipped (raw strings included).
std::vector<std::string> stringLiterals(const std::string& src) {
    std::vector<std::string> out;
    size_t i = 0;
    const auto identChar = [&](size_t at) { return at < src.size() && (std::isalnum(static_cast<unsigned char>(src[at])) || src[at] == '_'); };
    while (i < src.size()) {
        if (src.compare(i, 2, "//") == 0) {
            // Stops on the newline, which the last branch then steps over; a comment on the final
            // line without a newline ends the scan.
            i = src.find('\n', i);
            if (i == std::string::npos) break;
        } else if (src.compare(i, 2, "/*") == 0) {
            i = src.find("*/", i + 2);
            if (i == std::string::npos) break;
            i += 2;
        } else if (src.compare(i, 2, "R\"") == 0 && (i == 0 || !identChar(i - 1) || src[i - 1] == '8')) {
            // An identifier that merely ends in R does not start a raw string, but the 8 of a u8R
            // prefix is allowed.
            const size_t open = src.find('(', i + 2);
            // The delimiter is part of the closing mark: for R"x(E")x" the mark is )x" and the
            // literal is E", so the inner quote does not end it.
            const std::string close = ")" + src.substr(i + 2, open - i - 2) + "\"";
            const size_t end = src.find(close, open);
            out.push_back(src.substr(open + 1, end - open - 1));
            i = end + close.size();
        } else if (src[i] == '"') {
            std::string text;
            for (++i; i < src.size() && src[i] != '"'; ++i) {
                // Drops the backslash and keeps the next character as it stands, so an escaped
                // quote does not end the string and \n is kept as the letter n.
                if (src[i] == '\\') ++i;
                text += src[i];
            }
            out.push_back(text);
            ++i;
        } else if (src[i] == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(src[i - 1])))) {
            // Skips a character literal, so that '"' does not open a string. An apostrophe after a
            // hex digit, as in 1'000, is a digit separator and never gets here.
            for (++i; i < src.size() && src[i] != '\''; ++i)
                if (src[i] == '\\') ++i;
            ++i;
        } else {
            ++i;
        }
    }
    return out;
}

TEST(SceneNames, LiteralsSkipCommentsAndCharacters) {
    // A and B sit in comments and must vanish. F comes after 1'000 and would be lost if that
    // apostrophe opened a character literal.
    const std::string src = "// \"A\"\n/* \"B\" */ f('\"', \"C\\\"D\"); g(R\"x(E\")x\"); int n = 1'000; h(\"F\");";
    EXPECT_EQ(stringLiterals(src), (std::vector<std::string>{"C\"D", "E\"", "F"}));
}

// Every name, tag and layer name of the contract, read from the header itself so new ones count too.
std::set<std::string> contractNames() {
    const std::string header = readText(fs::path(VEXA_SOURCE_DIR) / "src/state/scene_names.h");
    std::set<std::string> names;
    const std::regex value(R"re(std::string_view\s+k\w+\s*=\s*"([^"]*)")re");
    for (auto it = std::sregex_iterator(header.begin(), header.end(), value); it != std::sregex_iterator(); ++it)
        names.insert((*it)[1]);
    return names;
}

TEST(SceneNames, TheEngineLayerSpellsNoGameNameAndIncludesNoGameHeader) {
    std::set<std::string> names = contractNames();
    // With an unreadable header or a pattern that no longer matches, the set would be empty and
    // the test would pass without checking anything.
    ASSERT_TRUE(names.count("Game_Manager") && names.count("Wall") && names.count("Start_Position_0"));
    // These are also the engine's own component types and a key's name ("Menu", the keyboard's menu
    // key); short pieces of built names would match anything.
    for (const char* engineName : {"ParticleSystem", "EventSystem", "Menu"}) names.erase(engineName);
    std::erase_if(names, [](const std::string& n) { return n.size() < 3; });
    // Matches quoted includes only; library headers in angle brackets are left alone.
    const std::regex include(R"re(#\s*include\s*"([^"]+)")re");
    std::vector<std::string> faults;
    for (const auto& entry : fs::recursive_directory_iterator(fs::path(VEXA_SOURCE_DIR) / "src/platform")) {
        const auto ext = entry.path().extension();
        if (ext != ".h" && ext != ".cpp") continue;
        const std::string src = readText(entry.path());
        const std::string file = fs::relative(entry.path(), VEXA_SOURCE_DIR).string();
        for (auto it = std::sregex_iterator(src.begin(), src.end(), include); it != std::sregex_iterator(); ++it)
            if ((*it)[1].str().rfind("platform/", 0) != 0) faults.push_back(file + " includes \"" + (*it)[1].str() + "\"");
        // A name under six characters must equal the whole literal, as with "Wall". A longer one,
        // such as "Game_Manager", also counts when it is found inside a larger string.
        for (const std::string& literal : stringLiterals(src))
            for (const std::string& name : names)
                if (literal == name || (name.size() >= 6 && literal.find(name) != std::string::npos))
                    faults.push_back(file + " spells \"" + literal + "\" (the game's \"" + name + "\")");
    }
    // The lambda runs only when the check fails, and lists all faults at once.
    EXPECT_TRUE(faults.empty()) << [&] {
        std::string all;
        for (const auto& f : faults) all += f + "\n";
        return all;
    }();
}

} // namespace
} // namespace vexa_game
