#include "race/championship_link.h"

#include <algorithm>
#include <numeric>
#include <string>

#include "championship/championship_inventory.h"
#include "championship/championship_m.h"
#include "platform/core/scene_manager.h"
#include "race/game_manager.h"
#include "race/time_result.h"
#include "state/pref_keys.h"
#include "state/scene_names.h"

namespace vexa_game {

namespace {

// Stand-in steps for a manager without the operation.

void scoreRace(championshipM& m, const std::vector<int>& slots, const std::vector<int>& points) {
    if (m.listScore.empty())
        if (GameObject* o = m.engine().find(kObject_Game_Manager))
            if (auto* gm = o->getComponent<Game_Manager>()) m.listScore.assign(gm->list_Cars.size(), 0);
    for (size_t i = 0; i < slots.size() && i < points.size(); ++i)
        if (slots[i] >= 0 && static_cast<size_t>(slots[i]) < m.listScore.size())
            m.listScore[static_cast<size_t>(slots[i])] += points[i];
    // Ascending and stable in slot order, then reversed: equal totals put the higher slot first.
    std::vector<int> order(m.listScore.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return m.listScore[static_cast<size_t>(a)] < m.listScore[static_cast<size_t>(b)]; });
    std::reverse(order.begin(), order.end());
    std::vector<int> totals;
    for (int s : order) totals.push_back(m.listScore[static_cast<size_t>(s)]);
    if (GameObject* o = m.engine().find(kObject_Result_Championship))
        if (auto* board = o->getComponent<TimeResult>()) board->Vexa_NextTrackOrRestartChampionship_Part2(order, totals);
}

void loadTrack(championshipM& m) {
    const _Championship* c = currentChampionship(m);
    const auto k = static_cast<size_t>(m.currentTrackInTheList);
    if (!c || m.currentTrackInTheList < 0 || k >= c->scenesName.size()) return;
    if (!m.engine().scenes().loadScene(c->scenesName[k]))
        m.print("championshipM: the track '" + c->scenesName[k] + "' is not in the build list");
}

template <class M> void calculate(M& m, std::vector<int> slots, std::vector<int> points) {
    if constexpr (requires { m.Vexa_CalculateResult(slots, points); }) m.Vexa_CalculateResult(slots, points);
    else scoreRace(m, slots, points);
}

template <class M> void restart(M& m) {
    if constexpr (requires { m.Vexa_Init_Championship(); }) {
        m.Vexa_Init_Championship();
    } else {
        m.listScore.clear();
        m.currentTrackInTheList = 0;
        loadTrack(m);
    }
}

template <class M> void load(M& m) {
    if constexpr (requires { m.AsynchronousLoad(); }) m.startRoutine("AsynchronousLoad", m.AsynchronousLoad());
    else loadTrack(m);
}

template <class M> void save(M& m) {
    if constexpr (requires { m.Vexa_Save_ChampionshipData(); }) {
        m.Vexa_Save_ChampionshipData();
    } else {
        std::string state;
        for (bool unlocked : m.listChampionshipState) state += unlocked ? "True," : "False,";
        prefsOf(m).setString(std::string(kChamionnshipState), state);
    }
}

template <class M> void unlock(M& m, int n) {
    if constexpr (requires { m.Vexa_UnlockTrackInArcadeAndTimeTrialMode(n); }) {
        m.Vexa_UnlockTrackInArcadeAndTimeTrialMode(n);
    } else {
        if (!m.champInventory || !m.champInventory->UnlockTrackInArcadeAndTimeTrial) return;
        const auto& list = m.champInventory->listOfChampionship;
        if (n < 0 || n >= static_cast<int>(list.size())) return;
        for (const std::string& s : list[static_cast<size_t>(n)].scenesName)
            prefsOf(m).setString(lockKey(s), std::string(kLock_Unlocked));
    }
}

} // namespace

championshipM* findChampionshipManager(Engine& engine) {
    GameObject* o = engine.find(kObject_championshipManager);
    return o ? o->getComponent<championshipM>() : nullptr;
}

const _Championship* currentChampionship(const championshipM& m) {
    if (!m.champInventory) return nullptr;
    const auto& list = m.champInventory->listOfChampionship;
    const int c = m.currentSelectedChampionship;
    return c >= 0 && c < static_cast<int>(list.size()) ? &list[static_cast<size_t>(c)] : nullptr;
}

void calculateChampionshipResult(championshipM& m, std::vector<int> listCarPosition, std::vector<int> listPoints) {
    calculate(m, std::move(listCarPosition), std::move(listPoints));
}

void restartChampionship(championshipM& m) { restart(m); }
void loadChampionshipTrack(championshipM& m) { load(m); }
void saveChampionshipState(championshipM& m) { save(m); }
void unlockChampionshipTracks(championshipM& m, int n) { unlock(m, n); }

} // namespace vexa_game
