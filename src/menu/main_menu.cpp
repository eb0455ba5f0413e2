/*
 * Prepares the track carousel from parallel lists, where one index picks a track's scene, name,
 * picture, background and lock. ensureSetUp runs once: it fills the store on a first start,
 * restores the last position, applies the preset unlocks and then shows the current track. The
 * lock state is read from the store each time it is needed, so the button follows what is stored
 * there.
 */
#include "menu/main_menu.h"

#include "platform/assets/field_traits.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "state/pref_keys.h"

namespace vexa_game {

void _LeadName::reflect(vexa::Fields<_LeadName>& f) { f("Names", &_LeadName::Names)("Score", &_LeadName::Score); }

void MainMenu::reflect(vexa::Fields<MainMenu>& f) {
    f("TableName", &MainMenu::TableName)("SceneName", &MainMenu::SceneName)("UnlockOrLock", &MainMenu::UnlockOrLock)(
        "TableSpriteList", &MainMenu::TableSpriteList)("TableBackgroundSpriteList",
                                                       &MainMenu::TableBackgroundSpriteList)(
        "TableVector2SpriteList", &MainMenu::TableVector2SpriteList)("LeadName", &MainMenu::LeadName)(
        "CurrentScene", &MainMenu::CurrentScene)("ButtonLock", &MainMenu::ButtonLock)(
        "S_LastScene", &MainMenu::S_LastScene)("S_CurrentScene", &MainMenu::S_CurrentScene)(
        "S_NextScene", &MainMenu::S_NextScene)("S_CurrentBackground", &MainMenu::S_CurrentBackground)(
        "TextTableName", &MainMenu::TextTableName);
}

void MainMenu::awake() { ensureSetUp(); }

std::string MainMenu::defaultLead(size_t t) const {
    std::string lead;
    if (t >= LeadName.size()) return lead;
    const _LeadName& l = LeadName[t];
    // Stops at the shorter of the two lists. A name "AAA" with score 500 becomes "AAA,500,,500,",
    // and the entries follow one another without a break.
    for (size_t k = 0; k < l.Names.size() && k < l.Score.size(); ++k) {
        const std::string score = std::to_string(l.Score[k]);
        lead += l.Names[k] + "," + score + ",," + score + ",";
    }
    return lead;
}

void MainMenu::ensureSetUp() {
    if (setUp_) return;
    // Set before the work begins, so each later call returns at once.
    setUp_ = true;
    PrefStore& prefs = prefsOf(*this);
    const int n = trackCount();
    // The presence of this key marks a store that was set up before. Default leaderboards are
    // written only when it is absent, so later starts keep the scores.
    if (!prefs.hasKey(std::string(kLastTableLoaded))) {
        prefs.setInt(std::string(kLastTableLoaded), 0);
        print("Start for the first Time");
        for (size_t t = 0; t < SceneName.size(); ++t) prefs.setString(leadKey(SceneName[t]), defaultLead(t));
        CurrentScene = 0;
    } else {
        CurrentScene = prefs.getInt(std::string(kLastTableLoaded), kLastTableLoaded_Default);
    }
    // A stored position past a shortened list starts the carousel at its first track.
    if (CurrentScene < 0 || CurrentScene >= n) CurrentScene = 0;
    // Presets only ever unlock. A false entry writes nothing, so a track that was unlocked in the
    // store stays so.
    for (size_t i = 0; i < SceneName.size() && i < UnlockOrLock.size(); ++i)
        if (UnlockOrLock[i]) prefs.setString(lockKey(SceneName[i]), std::string(kLock_Unlocked));
    // Everything below uses CurrentScene as an index, which needs at least one track.
    if (n == 0) return;
    applyLock();
    // The name list may be shorter than the scene list; the scene's own name then serves as the
    // title.
    if (TextTableName) TextTableName->text = TableName.size() > static_cast<size_t>(CurrentScene)
                                                 ? TableName[static_cast<size_t>(CurrentScene)]
                                                 : SceneName[static_cast<size_t>(CurrentScene)];
    showBackground(S_CurrentBackground, CurrentScene);
    showPicture(S_CurrentScene, CurrentScene);
}

// Without a lock button, or with a position outside the list, the track counts as locked.
bool MainMenu::currentUnlocked() const {
    if (!ButtonLock || CurrentScene < 0 || CurrentScene >= trackCount()) return false;
    return prefsOf(*this).getString(lockKey(SceneName[static_cast<size_t>(CurrentScene)]),
                                    std::string(kLock_Default)) == kLock_Unlocked;
}

// Shows the lock button exactly when the track is locked, and returns true for locked, the
// opposite of currentUnlocked.
bool MainMenu::applyLock() const {
    const bool unlocked = currentUnlocked();
    if (ButtonLock) ButtonLock->setActive(!unlocked);
    return !unlocked;
}

void MainMenu::showBackground(GameObject* background, int i) const {
    if (!background || i < 0) return;
    const size_t k = static_cast<size_t>(i);
    // Picture and scale are checked apart, so a track missing from one list still gets the other
    // and keeps the old value for the missing one.
    if (auto* image = background->getComponent<vexa::Image>(); image && k < TableBackgroundSpriteList.size())
        image->sprite = TableBackgroundSpriteList[k];
    if (k < TableVector2SpriteList.size())
        background->transform().setLocalScale({TableVector2SpriteList[k].x, TableVector2SpriteList[k].y, 1});
}

void MainMenu::showPicture(GameObject* picture, int i) const {
    // A track without a picture leaves the previous sprite in place.
    if (!picture || i < 0 || static_cast<size_t>(i) >= TableSpriteList.size()) return;
    if (auto* image = picture->getComponent<vexa::Image>()) image->sprite = TableSpriteList[static_cast<size_t>(i)];
}

} // namespace vexa_game
