/*
 * Keeps one championship manager alive across scenes and carries a championship from track to
 * track. awake() claims the shared instance, then start() makes the object persistent and loads
 * the unlock flags. The menus start AsynchronousLoad for the current track; after the race
 * Vexa_CalculateResult adds the points to listScore and passes the sorted standings to the results
 * board. The track index is only reset here, so whoever settles a race must advance it.
 */
#include "championship/championship_m.h"

#include <algorithm>

#include "championship/championship_inventory.h"
#include "championship/championship_state.h"
#include "platform/assets/field_traits.h"
#include "race/game_manager.h"
#include "race/time_result.h"
#include "state/pref_keys.h"
#include "state/scene_names.h"

namespace vexa_game {

championshipM* championshipM::instance = nullptr;

void championshipM::reflect(vexa::Fields<championshipM>& f) {
    f("champInventory", &championshipM::champInventory)("currentSelectedChampionship",
                                                         &championshipM::currentSelectedChampionship)(
        "currentTrackInTheList", &championshipM::currentTrackInTheList)("listScore", &championshipM::listScore)(
        "b_InitSave", &championshipM::b_InitSave)("b_GlobalSkidMark", &championshipM::b_GlobalSkidMark);
}

void championshipM::awake() {
    if (!instance) {
        // The first manager to awake claims the slot. The test below compares game objects, so a
        // second manager component on the same object does not destroy that object.
        instance = this;
    } else if (&instance->gameObject() != &gameObject()) {
        // The manager the first menu made stays the only one.
        engine().destroy(gameObject());
    }
    // Outside the branches above, so it runs for a duplicate manager too, and a scene that brings
    // its own manager still gets its walls onto the wall layer.
    for (GameObject* wall : engine().findGameObjectsWithTag(kTag_Wall)) wall->setLayer(kLayer_Wall);
    b_GlobalSkidMark = true;
}

void championshipM::start() {
    if (instance != this) return;  // a duplicate on its way out
    engine().dontDestroyOnLoad(gameObject());
    // Must come before the load: with the key gone, the load takes its first-run path and rebuilds
    // the flags from the inventory.
    if (b_InitSave) prefsOf(*this).deleteKey(std::string(kChamionnshipState));
    Vexa_Load_ChampionshipData();
}

void championshipM::onDestroy() {
    // A duplicate being destroyed must not clear the pointer to the live manager.
    if (instance == this) instance = nullptr;
}

void championshipM::Vexa_Load_ChampionshipData() {
    PrefStore& prefs = prefsOf(*this);
    const std::string key(kChamionnshipState);
    const size_t championships = champInventory ? champInventory->listOfChampionship.size() : 0;
    // A stored state wins over the UnlockChampionship defaults of the inventory, so editing those
    // defaults has no effect once the key exists.
    if (prefs.hasKey(key)) {
        listChampionshipState = parseChampionshipState(prefs.getString(key));
        // A short state is reported but not padded. With 3 flags for 5 championships, isUnlocked
        // answers false for 3 and 4 because they lie past the end.
        if (listChampionshipState.size() < championships)
            warn("chamionnshipState holds " + std::to_string(listChampionshipState.size()) + " of " +
                 std::to_string(championships) + " championships; the missing ones stay locked");
        return;
    }
    print("List of unlock championship doesn't exist");
    listChampionshipState.clear();
    if (champInventory)
        for (const _Championship& c : champInventory->listOfChampionship)
            listChampionshipState.push_back(c.UnlockChampionship);
    // Stored at once, so the next start finds the key and keeps these flags.
    Vexa_Save_ChampionshipData();
}

void championshipM::Vexa_Save_ChampionshipData() {
    prefsOf(*this).setString(std::string(kChamionnshipState), formatChampionshipState(listChampionshipState));
}

// Writes the unlocked mark under the lock key of each track scene in the championship. Does
// nothing when the inventory switches this off or has no such championship.
void championshipM::Vexa_UnlockTrackInArcadeAndTimeTrialMode(int newChampionatUnlock) {
    if (!champInventory || !champInventory->UnlockTrackInArcadeAndTimeTrial) return;
    const _Championship* c = champInventory->championship(newChampionatUnlock);
    if (!c) return;
    for (const std::string& scene : c->scenesName) prefsOf(*this).setString(lockKey(scene), std::string(kLock_Unlocked));
}

bool championshipM::isUnlocked(int championship) const {
    return championship >= 0 && championship < static_cast<int>(listChampionshipState.size()) &&
           listChampionshipState[static_cast<size_t>(championship)];
}

void championshipM::unlockChampionship(int championship) {
    if (championship < 0) return;
    // Unlocking index 4 in a state of 2 flags grows it to 5: 2 and 3 become locked entries and 4
    // is then set. Without the resize the write would fall outside the list.
    if (championship >= static_cast<int>(listChampionshipState.size()))
        listChampionshipState.resize(static_cast<size_t>(championship) + 1, false);
    listChampionshipState[static_cast<size_t>(championship)] = true;
    Vexa_Save_ChampionshipData();
}

void championshipM::Vexa_Init_Championship() {
    // Emptying the scores, rather than zeroing them, makes the next Vexa_CalculateResult size the
    // list again from that race's roster.
    listScore.clear();
    currentTrackInTheList = 0;
    startRoutine("AsynchronousLoad", AsynchronousLoad());
}

void championshipM::Vexa_LoadASceneWhenPlayIsPressed_MainMenu() { startRoutine("AsynchronousLoad", AsynchronousLoad()); }

vexa::Routine championshipM::AsynchronousLoad() {
    // The championship and track are read only after this wait, so a selection made later in the
    // same frame still counts.
    co_await vexa::endOfFrame();
    const _Championship* c = currentChampionship();
    if (!c || currentTrackInTheList < 0 || currentTrackInTheList >= static_cast<int>(c->scenesName.size())) {
        warn("championshipManager: championship " + std::to_string(currentSelectedChampionship) + " has no track " +
             std::to_string(currentTrackInTheList));
        co_return;
    }
    trackLoad_ = engine().scenes().loadSceneAsync(c->scenesName[static_cast<size_t>(currentTrackInTheList)]);
    if (!trackLoad_) co_return;
    // Holds the new scene back until the loop below lets it in, so the loading page can follow the
    // progress through trackLoad().
    trackLoad_->allowSceneActivation = false;
    while (!trackLoad_->isDone) {
        // An exact comparison: it relies on the load reporting 0.9f itself while activation is
        // held back.
        if (trackLoad_->progress == 0.9f) trackLoad_->allowSceneActivation = true;
        co_await vexa::nextFrame();
    }
}

// Totals are indexed by roster slot. For {5, 8, 5} the stable ascending sort gives slots 0, 2, 1,
// and the reversal gives 1, 2, 0 with 8, 5, 5.
ChampionshipStandings championshipM::sortStandings(const std::vector<int>& totals) {
    std::vector<carPositionCompare> records;
    for (size_t i = 0; i < totals.size(); ++i) records.emplace_back(static_cast<int>(i), totals[i]);
    std::stable_sort(records.begin(), records.end(),
                     [](const carPositionCompare& a, const carPositionCompare& b) { return a.CompareTo(&b) < 0; });
    // Reversing a stable ascending sort is what puts the higher slot first on a tie; a stable
    // descending sort would put the lower one first.
    std::reverse(records.begin(), records.end());
    ChampionshipStandings s;
    for (const carPositionCompare& r : records) {
        s.carName.push_back(r.car);
        s.carPoints.push_back(r.total);
    }
    return s;
}

ChampionshipStandings championshipM::Vexa_CalculateResult(const std::vector<int>& listCarPosition,
                                                          const std::vector<int>& listPoints) {
    // Empty only before the first scored race of a championship; later races keep adding to the
    // same list.
    if (listScore.empty())
        if (GameObject* gm = engine().find(kObject_Game_Manager))
            if (auto* manager = gm->getComponent<Game_Manager>()) listScore.assign(manager->list_Cars.size(), 0);
    // A slot past the score list (a race without its manager) gets a score of its own rather
    // than writing past the list.
    const size_t rows = std::min(listCarPosition.size(), listPoints.size());
    // Entry i of both lists belongs to finishing place i + 1. Slots {2, 0, 1} with points {3, 2,
    // 1} add 3 to slot 2, 2 to slot 0 and 1 to slot 1.
    for (size_t i = 0; i < rows; ++i) {
        const int slot = listCarPosition[i];
        if (slot < 0) continue;
        if (slot >= static_cast<int>(listScore.size())) listScore.resize(static_cast<size_t>(slot) + 1, 0);
        listScore[static_cast<size_t>(slot)] += listPoints[i];
    }
    // The min keeps the copied range inside listScore when it holds fewer entries than the race
    // has rows.
    std::vector<int> totals(listScore.begin(), listScore.begin() + static_cast<long>(std::min(rows, listScore.size())));
    ChampionshipStandings standings = sortStandings(totals);
    // The board is called before this method returns and may advance currentTrackInTheList;
    // settleChampionshipRace compares the index before and after to tell whether it did.
    if (GameObject* board = engine().find(kObject_Result_Championship))
        if (auto* results = board->getComponent<TimeResult>())
            results->Vexa_NextTrackOrRestartChampionship_Part2(standings.carName, standings.carPoints);
    return standings;
}

const _Championship* championshipM::currentChampionship() const {
    return champInventory ? champInventory->championship(currentSelectedChampionship) : nullptr;
}

int championshipM::trackCount() const {
    const _Championship* c = currentChampionship();
    return c ? static_cast<int>(c->scenesName.size()) : 0;
}

int championshipM::currentTrackDifficulty(int fallback) const {
    const _Championship* c = currentChampionship();
    // Checked against the difficulty list's own length, which may be shorter than the scene list.
    // Once the championship is finished the index equals the track count, which also gives the
    // fallback when the lists match.
    if (!c || currentTrackInTheList < 0 || currentTrackInTheList >= static_cast<int>(c->AI_Difficulty.size()))
        return fallback;
    return c->AI_Difficulty[static_cast<size_t>(currentTrackInTheList)];
}

} // namespace vexa_game
