// The README's table of controls shows the built-in default bindings.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "input/default_bindings.h"

namespace {

using vexa_game::kBuiltInBindings;

// The table's rows, by the action's label: the cells of each row.
std::map<std::string, std::vector<std::string>> controlsTable() {
    std::ifstream in(std::string(VEXA_SOURCE_DIR) + "/README.md");
    std::map<std::string, std::vector<std::string>> rows;
    std::string line;
    bool inTable = false;
    while (std::getline(in, line)) {
        if (line.rfind("| Action | Player 1 keyboard |", 0) == 0) inTable = true;
        else if (inTable && line.rfind("|", 0) != 0) break;
        else if (inTable && line.rfind("|---", 0) != 0) {
            std::vector<std::string> cells;
            std::istringstream row(line.substr(1));
            std::string cell;
            while (std::getline(row, cell, '|')) cells.push_back(cell);
            rows[std::regex_replace(cells.at(0), std::regex("^ +| +$"), "")] = cells;
        }
    }
    return rows;
}

// The names a cell shows in backquotes.
std::vector<std::string> quoted(const std::string& cell) {
    std::vector<std::string> names;
    static const std::regex name("`([^`]*)`");
    for (auto it = std::sregex_iterator(cell.begin(), cell.end(), name); it != std::sregex_iterator(); ++it)
        names.push_back((*it)[1]);
    return names;
}

TEST(ReadmeKeys, TheControlsTableShowsTheBuiltInBindings) {
    const auto rows = controlsTable();
    ASSERT_FALSE(rows.empty()) << "README.md: no table starting \"| Action | Player 1 keyboard |\"";
    const std::vector<std::pair<const char*, int>> actions = {
        {"Steer left", 0}, {"Steer right", 1}, {"Accelerate", 2}, {"Brake and reverse", 3},
        {"Respawn", 5},    {"Confirm in menus", 6}, {"Back in menus", 7}, {"Pause", 8},
    };
    for (const auto& [label, slot] : actions) {
        SCOPED_TRACE(label);
        ASSERT_TRUE(rows.count(label)) << "no row for " << label;
        const auto& cells = rows.at(label);
        ASSERT_EQ(cells.size(), 4u);
        const auto s = static_cast<std::size_t>(slot);
        // Keyboard: the bound key; an action bound to no key shows fixed keys or nothing.
        for (std::size_t player = 0; player < 2; ++player) {
            const std::string key(kBuiltInBindings[player][0][s]);
            if (!key.empty()) {
                EXPECT_EQ(quoted(cells[1 + player]), std::vector<std::string>{key});
            }
        }
        // Pad: one channel, the same on each player's own pad.
        const std::string pad1(kBuiltInBindings[0][1][s]), pad2(kBuiltInBindings[1][1][s]);
        ASSERT_EQ(pad1.rfind("Joystick1", 0), 0u);
        EXPECT_EQ(pad2, "Joystick2" + pad1.substr(9));
        EXPECT_EQ(quoted(cells[3]), std::vector<std::string>{pad1.substr(9)});
    }
}

} // namespace
