#include "race/championship_link.h"

#include "championship/championship_inventory.h"
#include "championship/championship_m.h"
#include "state/scene_names.h"

namespace vexa_game {

championshipM* findChampionshipManager(Engine& engine) {
    GameObject* o = engine.find(kObject_championshipManager);
    return o ? o->getComponent<championshipM>() : nullptr;
}

const _Championship* currentChampionship(const championshipM& m) { return m.currentChampionship(); }

void calculateChampionshipResult(championshipM& m, std::vector<int> listCarPosition, std::vector<int> listPoints) {
    m.Vexa_CalculateResult(listCarPosition, listPoints);
}

void restartChampionship(championshipM& m) { m.Vexa_Init_Championship(); }
void loadChampionshipTrack(championshipM& m) { m.Vexa_LoadASceneWhenPlayIsPressed_MainMenu(); }

} // namespace vexa_game
