#pragma once
// The stored unlock state "chamionnshipState": "True," or "False," per championship, in
// inventory order.
#include <string>
#include <string_view>
#include <vector>

namespace vexa_game {

// Every piece between commas that reads exactly "True" or "False", in order; anything else
// (the empty piece after the last comma included) adds nothing.
std::vector<bool> parseChampionshipState(std::string_view stored);

std::string formatChampionshipState(const std::vector<bool>& state);

} // namespace vexa_game
