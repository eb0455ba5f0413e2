/*
 * Reads the car list from a JSON file and looks entries up by the number at the end of an object
 * name. A failed load gives an empty table, so displayName then returns the object name unchanged.
 */
#include "car/car_table.h"

#include <exception>

#include <nlohmann/json.hpp>

#include "platform/assets/json_read.h"

namespace vexa_game {

CarTable CarTable::load(const std::filesystem::path& assetsRoot) {
    std::vector<CarTableEntry> cars;
    try {
        const auto j = vexa::readJsonFile(assetsRoot / "data/car_table.json", "data/car_table.json");
        for (const auto& c : j.at("cars"))
            cars.push_back({c.at("name").get<std::string>(), c.value("speedLabel", std::string())});
    } catch (const std::exception&) {
        // Drops entries read before the failure, so the table is complete or empty, never partial.
        cars.clear();
    }
    return CarTable(std::move(cars));
}

std::optional<CarTableEntry> CarTable::find(const std::string& objectName) const {
    // A bare "Car_" is refused here; with no digits the index would stay 0 and name the first car.
    if (objectName.rfind("Car_", 0) != 0 || objectName.size() == 4) return std::nullopt;
    size_t index = 0;
    for (size_t i = 4; i < objectName.size(); ++i) {
        if (objectName[i] < '0' || objectName[i] > '9') return std::nullopt;
        index = index * 10 + static_cast<size_t>(objectName[i] - '0');
        // Checked after each digit, so a long number is refused before it can overflow. With 8
        // cars, "Car_07" goes 0, 7 and finds the last entry, while "Car_12" stops at 12.
        if (index >= cars_.size()) return std::nullopt;
    }
    return cars_[index];
}

std::string CarTable::displayName(const std::string& objectName) const {
    if (auto e = find(objectName)) return e->name;
    return objectName;
}

} // namespace vexa_game
