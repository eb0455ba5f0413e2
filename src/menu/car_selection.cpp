/*
 * Keeps each roster slot's index, its stored selection, the car on its stand and its labels in
 * step. Stepping, restoring and random picks all set currentCarSelection first and then call
 * LoadNewCar, which stores the index, empties the stand, builds the car as a display object and
 * writes its names. The inventory supplies the prefabs and the limits for stepping, while the car
 * table supplies display names and speeds. Slot numbers start at 0 throughout, so player 1 is slot
 * 0.
 */
#include "menu/car_selection.h"

#include "ai/car_ai.h"
#include "car/car_controller.h"
#include "menu/obj_ref_main_menu.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/field_traits.h"
#include "platform/audio/audio_source.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "race/inventory_car.h"
#include "settings/langues_system.h"
#include "state/pref_keys.h"
#include "state/scene_names.h"

namespace vexa_game {

namespace {

constexpr int kSpeedLabelTextId = 301;  // "Speed"

void muteSource(vexa::AudioSource* s) {
    if (s) s->mute = true;
}

// Every object at and below `root`, inactive ones too.
template <class F> void eachBelow(GameObject& root, F&& f) {
    f(root);
    for (vexa::Transform* c : root.transform().children()) eachBelow(c->gameObject(), f);
}

} // namespace

void _ListOfCars::reflect(vexa::Fields<_ListOfCars>& f) {
    f("currentCarSelection", &_ListOfCars::currentCarSelection)("pivotToSpawnCar", &_ListOfCars::pivotToSpawnCar)(
        "txt_CarName", &_ListOfCars::txt_CarName)("txt_CarSpeed", &_ListOfCars::txt_CarSpeed);
}

void CarSelection::reflect(vexa::Fields<CarSelection>& f) {
    f("ListOfCars", &CarSelection::ListOfCars)("eventSystem", &CarSelection::eventSystem)(
        "l_gamepadActivateJoystick", &CarSelection::l_gamepadActivateJoystick)("parentMenu", &CarSelection::parentMenu)(
        "inventoryItemCar", &CarSelection::inventoryItemCar)("objectsReference", &CarSelection::objectsReference)(
        "b_DisplayCarName", &CarSelection::b_DisplayCarName);
}

void CarSelection::start() {
    // A scene object of the right name replaces whatever eventSystem held before, even when it
    // carries no event system.
    if (GameObject* o = engine().find(kObject_EventSystem)) eventSystem = o->getComponent<vexa::EventSystem>();
    if (!eventSystem)
        print("Vexa Creator : The scene needs an object named EventSystem with an event system on it "
              "(the car selection reads the pad and keys without it, but menus cannot be navigated)");
    updateInputs();
    findReferences();
}

// The page's opening button may fill the stands before the page's first frame.
void CarSelection::findReferences() {
    // Each lookup runs only while its result is missing, so LoadNewCar can call this before every
    // car at little cost, whether or not start has run.
    if (!objectsReference)
        if (GameObject* o = engine().find(kObject_ObjectsReference)) objectsReference = o->getComponent<objRef_MainMenu>();
    if (table_.size() == 0)
        if (auto* assets = engine().findModule<vexa::AssetStore>()) table_ = CarTable::load(assets->root());
}

int CarSelection::carCount(int slot) const {
    // A missing inventory or slot counts as zero cars, which lets callers use the result directly
    // as an index limit.
    if (!inventoryItemCar || slot < 0 || slot >= static_cast<int>(inventoryItemCar->inventoryItem.size())) return 0;
    return static_cast<int>(inventoryItemCar->inventoryItem[static_cast<size_t>(slot)].Cars.size());
}

void CarSelection::lastCar(int playerNumber) {
    if (playerNumber < 0 || playerNumber >= static_cast<int>(ListOfCars.size())) return;
    const int count = carCount(playerNumber);
    int& cur = ListOfCars[static_cast<size_t>(playerNumber)].currentCarSelection;
    cur -= 1;
    // Stepping back from the first car wraps to the last: with 5 cars, 0 becomes -1 and then 4.
    if (cur < 0) cur = count - 1;
    LoadNewCar(playerNumber);
}

void CarSelection::NextCar(int playerNumber) {
    if (playerNumber < 0 || playerNumber >= static_cast<int>(ListOfCars.size())) return;
    const int count = carCount(playerNumber);
    int& cur = ListOfCars[static_cast<size_t>(playerNumber)].currentCarSelection;
    // The count test avoids a modulo by zero. With 5 cars, index 4 gives (4 + 1) % 5 = 0, the
    // first car again.
    cur = count > 0 ? (cur + 1) % count : 0;
    LoadNewCar(playerNumber);
}

// Expects the slot's index to be set already. A slot number outside the list does nothing, and an
// index without a car leaves the stand empty with a message.
void CarSelection::LoadNewCar(int s) {
    if (s < 0 || s >= static_cast<int>(ListOfCars.size())) return;
    findReferences();
    _ListOfCars& slot = ListOfCars[static_cast<size_t>(s)];
    // Stored before the stand is looked at, so a slot without a stand still records its selection.
    prefsOf(*this).setInt(carLastSelectionKey(s), slot.currentCarSelection);
    GameObject* stand = slot.pivotToSpawnCar;
    if (!stand) return;
    // The old car goes at once, so no frame draws two.
    for (vexa::Transform* c : stand->transform().children()) {
        GameObject& old = c->gameObject();
        // Children already switched off are passed over, so a car that was retired earlier is not
        // destroyed a second time. When a car was hung under its display pivot, that pivot is the
        // stand's child, and removing it takes the car along.
        if (!old.activeSelf()) continue;
        old.setActive(false);
        engine().destroy(old);
    }
    const int cur = slot.currentCarSelection;
    std::shared_ptr<const vexa::Prefab> car;
    // The index is checked here because it can come straight from the store, where nothing ties it
    // to the present inventory.
    if (cur >= 0 && cur < carCount(s))
        car = inventoryItemCar->inventoryItem[static_cast<size_t>(s)].Cars[static_cast<size_t>(cur)];
    if (!car || !car->root) {
        print("Vexa Creator : You need to add a car on slot " + std::to_string(cur) + " for player " +
              std::to_string(s + 1) + ". Look at the object CheckCarSelection under Canvas_MainMenu.");
        return;
    }
    GameObject& shown = vexa::instantiate(*car, &stand->transform());
    // The bare object name is the key for the car table and the stored name, so the copy's suffix
    // must go first: "Coupe (Clone)" becomes "Coupe".
    if (const auto at = shown.name.find(" (Clone)"); at != std::string::npos) shown.name.erase(at);
    // A kinematic body is not moved by gravity or collisions, so the car stays where the stand
    // holds it.
    if (auto* rb = shown.getComponent<vexa::Rigidbody>()) rb->setKinematic(true);
    GameObject* pivot = nullptr;
    if (auto* cc = shown.getComponent<CarController>()) {
        // The display car must not drive or sound. Its three audio sources are muted one by one,
        // as they are components of their own.
        cc->setEnabled(false);
        muteSource(cc->audio_);
        muteSource(cc->objSkid_Sound);
        muteSource(cc->obj_CarImpact_Sound);
        pivot = cc->pivotCarSelection;
    }
    if (auto* ai = shown.getComponent<CarAI>()) ai->setEnabled(false);
    // A layer belongs to a single object, so it has to be set on the whole tree and not just the
    // root.
    eachBelow(shown, [](GameObject& o) { o.setLayer(kLayer_CarSelection); });
    if (pivot) {
        // The car turns about its own display point when the stand turns.
        pivot->transform().setParent(&stand->transform(), true);
        // The order matters: the pivot goes to the stand first, since a car cannot hang under an
        // object that is still its own child. Clearing the pivot's local position and rotation
        // afterwards brings the car along and centres its display point on the stand.
        shown.transform().setParent(&pivot->transform(), true);
        pivot->transform().setLocalPosition({0, 0, 0});
        pivot->transform().setLocalRotation(vexa::Quaternion::identity());
    }
    // From here on the name is the cleaned one, and this point is reached only when a car was
    // built.
    prefsOf(*this).setString(carNameKey(s), shown.name);
    showLabels(s, shown.name);
    writeJ4PlusName(s, shown.name);
}

void CarSelection::showLabels(int s, const std::string& objectName) {
    const _ListOfCars& slot = ListOfCars[static_cast<size_t>(s)];
    const auto entry = table_.find(objectName);
    // A car without a table row shows its object name, and its speed label is blanked so the
    // previous car's figure does not remain.
    if (slot.txt_CarName) slot.txt_CarName->text = entry ? entry->name : objectName;
    if (slot.txt_CarSpeed) {
        const std::string caption = LanguesSystem::instance ? LanguesSystem::instance->getText(kSpeedLabelTextId) : "Speed";
        slot.txt_CarSpeed->text = entry && !entry->speedLabel.empty() ? caption + " " + entry->speedLabel : "";
    }
}

void CarSelection::writeJ4PlusName(int s, const std::string& objectName) {
    // Slot 0 has no entry here. The others are found by a mark in the picture's object name, slot
    // 1 looking for "J2".
    if (!b_DisplayCarName || !objectsReference || !objectsReference->carSelection_J4Plus || s <= 0) return;
    const std::string mark = "J" + std::to_string(s + 1);
    const std::string name = table_.displayName(objectName);
    eachBelow(*objectsReference->carSelection_J4Plus, [&](GameObject& o) {
        if (!o.getComponent<vexa::Image>() || o.name.find(mark) == std::string::npos) return;
        const auto& kids = o.transform().children();
        if (kids.empty()) return;
        // Only the picture's first child is tried for the text, so the label has to stay first in
        // the hierarchy.
        if (auto* t = kids.front()->gameObject().getComponent<vexa::Text>()) t->text = name;
    });
}

// The slot number must be valid, as the list is indexed without a check.
void CarSelection::restoreStored(int s) {
    auto& prefs = prefsOf(*this);
    const std::string key = carLastSelectionKey(s);
    int index = 0;
    if (prefs.hasKey(key)) index = prefs.getInt(key, 0);
    // A stored index past the slot's list (a smaller inventory since) falls back to car 0.
    if (index < 0 || index >= carCount(s)) {
        index = 0;
        prefs.setInt(key, 0);
    }
    ListOfCars[static_cast<size_t>(s)].currentCarSelection = index;
    LoadNewCar(s);
}

// The argument is ignored; the number of players comes from the store.
void CarSelection::initCarSelection(int) {
    if (ListOfCars.empty()) return;
    restoreStored(0);
    std::vector<int> random(ListOfCars.size(), 0);
    for (size_t i = 0; i < random.size(); ++i) {
        const int n = carCount(static_cast<int>(i));
        // A car is drawn for every slot that has any, including those that will not use it, so the
        // number of draws does not depend on how many people play.
        random[i] = n > 0 ? engine().random().range(0, n) : 0;
    }
    const int players = prefsOf(*this).getInt(std::string(kHowManyPlayers), kHowManyPlayers_Default);
    for (size_t s = 1; s < ListOfCars.size(); ++s) {
        // Slot 1 is the second person's stored car with two players and a random opponent with
        // one. Slots from 2 up are random in both cases, and LoadNewCar stores those random picks
        // like any other selection.
        if (s == 1 && players == 2) {
            restoreStored(1);
        } else if (s >= 2 || players == 1) {
            ListOfCars[s].currentCarSelection = random[s];
            LoadNewCar(static_cast<int>(s));
        }
    }
}

// Fills only the stands that are empty, so cars already on show are neither rebuilt nor drawn
// again.
void CarSelection::initCarSelectionFromTrackSelection() {
    auto& prefs = prefsOf(*this);
    for (size_t s = 0; s < ListOfCars.size(); ++s) {
        GameObject* stand = ListOfCars[s].pivotToSpawnCar;
        if (!stand) continue;
        bool empty = true;
        // A destroyed car can still be listed among the children, so it must not count as filling
        // the stand.
        for (vexa::Transform* c : stand->transform().children())
            if (!c->gameObject().isDestroyed()) empty = false;
        if (!empty) continue;
        ListOfCars[s].currentCarSelection = prefs.getInt(carLastSelectionKey(static_cast<int>(s)), 0);
        LoadNewCar(static_cast<int>(s));
    }
}

} // namespace vexa_game
