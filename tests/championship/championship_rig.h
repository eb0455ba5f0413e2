#pragma once
// An engine with the standard modules, an in-memory store, a build list of empty scenes and a
// championship manager made from a small inventory.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "championship/championship_inventory.h"
#include "championship/championship_m.h"
#include "platform/app/standard_modules.h"
#include "platform/core/engine.h"
#include "platform/prefs/pref_module.h"

namespace champ_test {

using namespace vexa;
using namespace vexa_game;

// Championship i has trackCounts[i] tracks "C<i>T<k>" and starts unlocked when unlocked[i].
inline std::shared_ptr<championshipInventory> makeInventory(const std::vector<int>& trackCounts,
                                                            const std::vector<bool>& unlocked = {}) {
    auto inv = std::make_shared<championshipInventory>();
    for (size_t i = 0; i < trackCounts.size(); ++i) {
        _Championship c;
        c.championshipName = "Champ " + std::to_string(i);
        for (int k = 0; k < trackCounts[i]; ++k) {
            c.scenesName.push_back("C" + std::to_string(i) + "T" + std::to_string(k));
            c.TracksName.push_back("Track " + std::to_string(k));
            c.scenesSprite.push_back("");
            c.AI_Difficulty.push_back(k % 3);
        }
        c.UnlockChampionship = i < unlocked.size() ? unlocked[i] : i == 0;
        inv->listOfChampionship.push_back(c);
    }
    return inv;
}

struct ChampRig {
    Engine e;
    StandardModules modules = addStandardModules(e);
    std::shared_ptr<championshipInventory> inventory;

    explicit ChampRig(std::shared_ptr<championshipInventory> inv) : inventory(std::move(inv)) {
        e.log().startCapture();
        std::vector<BuildEntry> build{{"Menu", ""}};
        for (const auto& c : inventory->listOfChampionship)
            for (const auto& s : c.scenesName) build.push_back({s, ""});
        e.scenes().setBuildList(build);
        e.scenes().setPreparer([](const BuildEntry&) { return SceneBuilder([](Scene&) {}); });
    }
    ~ChampRig() { championshipM::instance = nullptr; }

    PrefStore& prefs() { return modules.prefs->store(); }

    // A manager on "championshipManager" in the active scene, its first frame run; null when it
    // removed itself (a later manager does).
    vexa::Ref<championshipM> addManager(bool initSave = false) {
        GameObject& o = e.createObjectUnderConstruction("championshipManager", e.activeScene());
        auto& m = o.addComponent<championshipM>();
        m.champInventory = inventory;
        m.b_InitSave = initSave;
        e.finishConstruction(o);
        vexa::Ref<championshipM> kept = &m;
        e.runFrames(1);
        return kept;
    }
    // One that stays.
    championshipM& manager(bool initSave = false) {
        championshipM* m = addManager(initSave);
        if (!m) throw std::logic_error("the new championship manager removed itself");
        return *m;
    }

    int logCount(const std::string& line) {
        int n = 0;
        for (const auto& l : e.log().captured()) n += l.find(line) != std::string::npos;
        return n;
    }
};

} // namespace champ_test
