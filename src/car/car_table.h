#pragma once
// The market's car table (assets/data/car_table.json): each car's display name and labels,
// found from its template's object name ("Car_07" is entry 7).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace vexa_game {

struct CarTableEntry {
    std::string name;        // "Vexa Classic"
    std::string speedLabel;  // "4.2"
};

class CarTable {
public:
    CarTable() = default;
    explicit CarTable(std::vector<CarTableEntry> cars) : cars_(std::move(cars)) {}
    // The table under an assets folder; empty (every lookup missing) when it cannot be read.
    static CarTable load(const std::filesystem::path& assetsRoot);

    // The entry of a template object name "Car_" + index, or nullopt.
    std::optional<CarTableEntry> find(const std::string& objectName) const;
    // Its display name, or the object name itself when the table has none.
    std::string displayName(const std::string& objectName) const;
    size_t size() const { return cars_.size(); }

private:
    std::vector<CarTableEntry> cars_;
};

} // namespace vexa_game
