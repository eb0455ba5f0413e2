// The stored championship unlock state from arbitrary bytes, through the championship manager
// with a small inventory: whatever the string, the manager reads it without a fault, a
// championship it does not reach is locked, and what it writes back reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "championship/championship_inventory.h"
#include "championship/championship_m.h"
#include "championship/championship_state.h"
#include "championship/championship_unlock.h"
#include "platform/app/standard_modules.h"
#include "platform/core/engine.h"
#include "platform/prefs/pref_module.h"

namespace {

struct Rig {
    vexa::Engine e;
    vexa::StandardModules modules = vexa::addStandardModules(e);
    vexa_game::championshipM* m = nullptr;

    Rig() {
        auto inv = std::make_shared<vexa_game::championshipInventory>();
        inv->listOfChampionship.resize(4);
        for (auto& c : inv->listOfChampionship) c.scenesName = {"A", "B"};
        vexa::GameObject& o = e.createObjectUnderConstruction("championshipManager", e.activeScene());
        m = &o.addComponent<vexa_game::championshipM>();
        m->champInventory = inv;
        e.log().setQuiet(true);
        e.log().setEcho(false);
        e.finishConstruction(o);
        e.runFrames(1);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Rig rig;
    const std::string stored(reinterpret_cast<const char*>(data), size);
    auto& prefs = rig.modules.prefs->store();
    prefs.setString("chamionnshipState", stored);
    // The store keeps only text it accepts (valid UTF-8): anything else never reaches the game.
    if (prefs.getString("chamionnshipState") != stored) return 0;
    vexa_game::championshipM& m = *rig.m;
    m.Vexa_Load_ChampionshipData();
    const auto state = m.listChampionshipState;
    if (state != vexa_game::parseChampionshipState(stored)) std::abort();
    for (int i = -1; i <= static_cast<int>(state.size()) + 1; ++i)
        if (m.isUnlocked(i) != (i >= 0 && i < static_cast<int>(state.size()) && state[static_cast<size_t>(i)]))
            std::abort();
    // A finished first championship decides its unlock from whatever was stored.
    m.currentSelectedChampionship = 0;
    m.currentTrackInTheList = 2;
    (void)vexa_game::checkChampionshipUnlock(m, {0, 1}, 1);
    if (vexa_game::parseChampionshipState(prefs.getString("chamionnshipState")) != m.listChampionshipState) std::abort();
    if (!m.isUnlocked(1)) std::abort();
    return 0;
}
