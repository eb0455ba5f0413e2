/*
 * Converts the unlock flags to comma-separated text and back; parsing what the formatter wrote
 * returns the same flags in the same order.
 */
#include "championship/championship_state.h"

namespace vexa_game {

std::vector<bool> parseChampionshipState(std::string_view stored) {
    std::vector<bool> state;
    size_t from = 0;
    while (from <= stored.size()) {
        size_t comma = stored.find(',', from);
        if (comma == std::string_view::npos) comma = stored.size();
        const std::string_view piece = stored.substr(from, comma - from);
        if (piece == "True") state.push_back(true);
        else if (piece == "False") state.push_back(false);
        // Without a further comma this becomes size + 1, which ends the loop.
        from = comma + 1;
    }
    return state;
}

std::string formatChampionshipState(const std::vector<bool>& state) {
    std::string s;
    for (bool unlocked : state) s += unlocked ? "True," : "False,";
    return s;
}

} // namespace vexa_game
