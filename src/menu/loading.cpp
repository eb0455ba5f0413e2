/*
 * Picks a scene name from the mode and the player's level, then loads it while a panel shows the
 * progress. LoadLevel asks sceneFor for the name and stops on an empty one; LoadSceneAsync swaps
 * the panels, starts the load and refreshes the bar and text once a frame until it is done.
 */
#include "menu/loading.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "career/career_maxima.h"
#include "career/database.h"
#include "platform/assets/field_traits.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "settings/langues_system.h"
#include "state/scene_names.h"

namespace vexa_game {

namespace {
constexpr int kLoadingTextId = 30;  // "Loading"
}

void Loading::reflect(vexa::Fields<Loading>& f) {
    f("loadingPanel", &Loading::loadingPanel)("Canvas_Panel", &Loading::Canvas_Panel)(
        "Canvas_Panel_Popup_1", &Loading::Canvas_Panel_Popup_1)("loadingBar", &Loading::loadingBar)(
        "loadingText", &Loading::loadingText);
}

std::string Loading::sceneFor(int Mod) {
    if (Mod == 0) return std::string(kScene_Lobby);
    const std::array<std::string_view, 6> families = {kSceneFamily_Career, kSceneFamily_Royal, kSceneFamily_Special,
                                                      kSceneFamily_Mod1,   kSceneFamily_Mod2,  kSceneFamily_Mod3};
    const std::array<int, 6> maxima = {GameManager::CareerMaxLvl, GameManager::RoyalMaxLvl, GameManager::SpecialMaxLvl,
                                       GameManager::Mod_1,        GameManager::Mod_2,       GameManager::Mod_3};
    const int* level = Database::CareerLevel(Mod);
    // This must precede the array reads below, which use Mod - 1 as their index.
    if (Mod < 1 || Mod > 6 || !level) return {};
    const int L = *level, X = maxima[static_cast<size_t>(Mod - 1)];
    // Every track of the mode done: one of them again, at random.
    const int track = L != X ? L : (X == 0 ? 0 : engine().random().range(0, X));
    return std::string(families[static_cast<size_t>(Mod - 1)]) + std::to_string(track);
}

void Loading::LoadLevel(int Mod) {
    const std::string name = sceneFor(Mod);
    if (name.empty()) return;
    startRoutine("LoadSceneAsync", LoadSceneAsync(name));
}

std::string Loading::percentText(const std::string& word, float share) {
    char number[32];
    // Seven digits hide the float's rounding: 0.425 widens to about 0.42500001, yet still prints
    // as 42.5.
    std::snprintf(number, sizeof number, "%.7g", static_cast<double>(share) * 100.0);
    return word + " " + number + "%";
}

vexa::Routine Loading::LoadSceneAsync(std::string levelName) {
    // The panels are swapped before the load starts, so the loading panel already covers the menu.
    if (Canvas_Panel) Canvas_Panel->setActive(false);
    if (Canvas_Panel_Popup_1) Canvas_Panel_Popup_1->setActive(false);
    if (loadingPanel) loadingPanel->setActive(true);
    auto op = engine().scenes().loadSceneAsync(levelName);
    if (!op) co_return;
    const std::string word = LanguesSystem::instance ? LanguesSystem::instance->getText(kLoadingTextId) : "Loading";
    while (!op->isDone) {
        // Loading counts as complete at 0.9, so 0.45 shows as 0.5, and the clamp holds anything
        // above 0.9 at 1.
        const float p = std::clamp(op->progress / 0.9f, 0.0f, 1.0f);
        if (loadingBar) loadingBar->setValue(p);
        if (loadingText) loadingText->text = percentText(word, p);
        // Hands control back until the next frame; without it the loop would never let the load
        // advance.
        co_await vexa::nextFrame();
    }
}

} // namespace vexa_game
