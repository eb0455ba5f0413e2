/*
 * Shows the inventory through a window three slots wide and turns a slot click into the manager's
 * selected championship. On start the window is placed so that the current selection is in view;
 * after that the arrows shift currentstartValue and the slots are refilled. Both paths end in
 * fillSlot, which takes texts and icon from the inventory and the lock state from champManager, so
 * the manager has to be looked up before slots are filled. Window start plus slot number gives the
 * championship index throughout.
 */
#include "championship/v2_championship.h"

#include "championship/championship_inventory.h"
#include "championship/championship_m.h"
#include "menu/track_picture_image.h"
#include "platform/assets/field_traits.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "state/scene_names.h"

namespace vexa_game {

namespace {

// A negative, too large or unfilled index gives null, which the helpers below and select ignore,
// so a page without padlocks or count labels still works.
template <class T> T* at(const std::vector<T*>& list, int k) {
    return k >= 0 && k < static_cast<int>(list.size()) ? list[static_cast<size_t>(k)] : nullptr;
}

// Leaves an object alone when it is already in the wanted state.
void setActive(GameObject* o, bool on) {
    if (o && o->activeSelf() != on) o->setActive(on);
}

void setText(vexa::Text* t, const std::string& s) {
    if (t) t->text = s;
}

} // namespace

void v2_Championship::reflect(vexa::Fields<v2_Championship>& f) {
    f("champManager", &v2_Championship::champManager)("_championshipInventory",
                                                       &v2_Championship::_championshipInventory)(
        "slot_01", &v2_Championship::slot_01)("_Text", &v2_Championship::_Text)(
        "objSelector", &v2_Championship::objSelector)("listTextTrackNumberInTheChamp",
                                                      &v2_Championship::listTextTrackNumberInTheChamp)(
        "listPadlock", &v2_Championship::listPadlock)("currentstartValue", &v2_Championship::currentstartValue)(
        "lastChampionship", &v2_Championship::lastChampionship)("nextChampionship",
                                                                &v2_Championship::nextChampionship)(
        "eventSystem", &v2_Championship::eventSystem)("newSelectedGameObject_01",
                                                      &v2_Championship::newSelectedGameObject_01)(
        "newSelectedGameObject_02", &v2_Championship::newSelectedGameObject_02)(
        "currentSelectedChampionship", &v2_Championship::currentSelectedChampionship)(
        "lastSelectedChampionship", &v2_Championship::lastSelectedChampionship)(
        "onlyOneTrack", &v2_Championship::onlyOneTrack)("moreThanOneTrack", &v2_Championship::moreThanOneTrack)(
        "btn_Validate", &v2_Championship::btn_Validate)("Grp_YesNo_Start", &v2_Championship::Grp_YesNo_Start)(
        "audioClick", &v2_Championship::audioClick)("audioWrong", &v2_Championship::audioWrong);
}

// A failed lookup is not remembered: champManager stays null and the next call searches again.
championshipM* v2_Championship::manager() {
    if (!champManager)
        if (GameObject* o = engine().find(kObject_championshipManager)) champManager = o->getComponent<championshipM>();
    return champManager;
}

int v2_Championship::championshipCount() const {
    return _championshipInventory ? static_cast<int>(_championshipInventory->listOfChampionship.size()) : 0;
}

void v2_Championship::select(GameObject* widget) {
    if (eventSystem && widget) eventSystem->setSelectedGameObject(widget);
}

// Up to index 2 the window starts at 0 and the slot number equals the index. Beyond that the
// selection sits in the right slot: for 5 the window starts at 3 and shows 3, 4 and 5.
void v2_Championship::start() {
    manager();
    if (!eventSystem)
        if (GameObject* o = engine().find(kObject_EventSystem)) eventSystem = o->getComponent<vexa::EventSystem>();
    const int c = championshipM::instance ? championshipM::instance->currentSelectedChampionship : 0;
    if (c <= 2) {
        currentstartValue = 0;
        InitChampionshipWhenScenStart(c);
        select(at(slot_01, c));
        setActive(at(objSelector, c), true);
        setActive(lastChampionship, false);
    } else {
        currentstartValue = c - 2;
        // Takes the selected championship, not the window start as InitChampionship does.
        InitChampionshipWhenScenStart(c);
        select(at(slot_01, 2));
        setActive(at(objSelector, 2), true);
    }
    if (nextChampionship && nextChampionship->activeSelf() && championshipCount() <= 2) setActive(nextChampionship, false);
}

// Uses champManager as it stands, without a lookup, so callers run manager() first.
void v2_Championship::fillSlot(int k, int i) {
    GameObject* slot = at(slot_01, k);
    const _Championship* champ = _championshipInventory ? _championshipInventory->championship(i) : nullptr;
    if (!champ) {
        setText(at(_Text, k), "");
        setText(at(listTextTrackNumberInTheChamp, k), "");
        setActive(slot, false);
        setActive(at(listPadlock, k), false);
        return;
    }
    if (slot) {
        setActive(slot, true);
        slot->transform().setLocalScale({champ->championshipIconSize.x, champ->championshipIconSize.y, 1});
        // The icon goes on the slot's picture (a track picture inside the card) or else on the slot
        // itself; without an icon the slot keeps the picture it has.
        vexa::Image* image = nullptr;
        if (auto* picture = slot->getComponentInChildren<TrackPictureImage>(true)) image = picture->getComponent<vexa::Image>();
        if (!image) image = slot->getComponent<vexa::Image>();
        if (image && !champ->championshipIconOn.empty()) image->sprite = champ->championshipIconOn;
    }
    setText(at(_Text, k), champ->championshipName);
    const size_t tracks = champ->TracksName.size();
    // One track gives "1 Track", three give "3 Tracks"; zero also takes the singular word.
    setText(at(listTextTrackNumberInTheChamp, k),
            std::to_string(tracks) + " " + (tracks < 2 ? onlyOneTrack : moreThanOneTrack));
    // A championship the stored state does not reach counts as locked.
    const bool unlocked = champManager && champManager->isUnlocked(i);
    setActive(at(listPadlock, k), !unlocked);
}

void v2_Championship::InitChampionshipWhenScenStart(int startValue) {
    const int c = championshipM::instance ? championshipM::instance->currentSelectedChampionship : 0;
    // With 5 selected, slots 2, 1, 0 get 5, 4, 3.
    for (int k = 2; k >= 0; --k) fillSlot(k, c <= 2 ? k : startValue - 2 + k);
}

void v2_Championship::InitChampionship(int startValue) {
    // True while a championship lies beyond the right slot: of five, start 1 keeps the arrow (4 <
    // 5) and start 2 hides it. Focus moves away because the hidden arrow may have held it.
    if (currentstartValue + 3 < championshipCount()) {
        setActive(nextChampionship, true);
    } else {
        setActive(nextChampionship, false);
        select(newSelectedGameObject_02);
    }
    // When both arrows go, this later selection wins.
    if (currentstartValue == 0) {
        setActive(lastChampionship, false);
        select(newSelectedGameObject_01);
    } else {
        setActive(lastChampionship, true);
    }
    // Dropping the cached pointer forces a new search by name, so the padlocks below come from the
    // manager now in the scene; if none is found, every filled slot shows as locked.
    champManager = nullptr;
    manager();
    for (int k = 0; k < 3; ++k) fillSlot(k, startValue + k);
}

void v2_Championship::NextChamp() {
    // At the end the window stays put, but the page is still refreshed.
    if (currentstartValue + 3 < championshipCount()) currentstartValue += 1;
    InitChampionship(currentstartValue);
}

void v2_Championship::LastChamp() {
    if (currentstartValue >= 1) currentstartValue -= 1;
    InitChampionship(currentstartValue);
}

// With the window at 3, slot 1 means championship 4. The page's own index changes even for a
// locked choice; the manager's changes only for an unlocked one.
void v2_Championship::SelectANewChampionship(int slotValue) {
    currentSelectedChampionship = currentstartValue + slotValue;
    print(std::to_string(currentSelectedChampionship));
    championshipM* m = manager();
    if (!m || !m->isUnlocked(currentSelectedChampionship)) {
        print("Championship can't be played");
        if (audioWrong) audioWrong->play();
        return;
    }
    m->currentSelectedChampionship = currentSelectedChampionship;
    // Keeps the slot, not the championship, so that Vexa_SelectLastChampionship can give the focus
    // back to it.
    lastSelectedChampionship = slotValue;
    setActive(Grp_YesNo_Start, true);
    select(btn_Validate);
    if (audioClick) audioClick->play();
    print("Championship can be played");
}

void v2_Championship::Vexa_LoadFirstChampionshipTrack() {
    if (championshipM* m = manager()) m->Vexa_LoadASceneWhenPlayIsPressed_MainMenu();
}

void v2_Championship::Vexa_SelectLastChampionship() { select(at(slot_01, lastSelectedChampionship)); }

} // namespace vexa_game
