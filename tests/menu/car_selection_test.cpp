// The car selection: stored and random picks per slot, stepping with wrap-around, the keys,
// pad buttons and sticks that step, and how a car is shown on its stand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ai/car_ai.h"
#include "car/car_controller.h"
#include "game_components.h"
#include "menu/car_selection.h"
#include "menu/obj_ref_main_menu.h"
#include "platform/app/standard_modules.h"
#include "platform/assets/asset_store.h"
#include "platform/audio/audio_source.h"
#include "platform/core/engine.h"
#include "platform/input/input_service.h"
#include "platform/input/script_input_device.h"
#include "platform/physics/rigidbody.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "race/inventory_car.h"
#include "state/pref_keys.h"

namespace vexa_game::test {
namespace {

using vexa::KeyCode;

// Runs the car selection on real car templates with scripted keys, pads and frames, and checks
// that a slot's current index, its stored index and the car on its stand agree. Each test builds
// its own Page, and most then write the preferences they need and call initCarSelection(0) before
// stepping. Slots count from 0, while players and pads count from 1, so player 1 steps slot 0.
// Replaced cars may need a frame to leave their stand, so tests that count a stand's children run
// one first.
const std::string kAssets = std::string(VEXA_SOURCE_DIR) + "/assets";

// A car page: slot lists of 5, 3, 3 and 3 real car templates, a stand per slot and labels for
// slot 0. Pads connected before the page starts get a stick latch.
struct Page {
    vexa::Engine e;
    vexa::StandardModules m;
    vexa::ScriptedInputDevice* device = nullptr;
    GameObject* page = nullptr;
    CarSelection* cs = nullptr;
    std::vector<GameObject*> stands;
    vexa::Text* name = nullptr;
    vexa::Text* speed = nullptr;

    explicit Page(int players = 1, int pads = 0, std::vector<int> counts = {5, 3, 3, 3}) {
        // Comes before any template is loaded, since the templates carry game components such as
        // CarController and CarAI.
        registerGameComponents();
        m = vexa::addStandardModules(e, vexa::withAssets(kAssets));
        // Captured from the start so that a test can search the messages the selection writes.
        e.log().startCapture();
        device = &m.input->emplaceDevice<vexa::ScriptedInputDevice>();
        for (int p = 0; p < pads; ++p) device->connectPad("Pad " + std::to_string(p + 1));
        prefs().setInt(std::string(kHowManyPlayers), players);
        auto inv = std::make_shared<InventoryCar>();
        // Runs on across the slots, so no two lists start with the same car. With counts 5, 3, 3,
        // 3, slot 0 gets files 00 to 04, slot 1 gets 05 to 07, slot 2 gets 08 to 10 and slot 3
        // gets 11 to 13. The remainder by 64 keeps file numbers within 00 to 63.
        int next = 0;
        for (int n : counts) {
            ItemCar item;
            for (int i = 0; i < n; ++i) {
                char file[32];
                std::snprintf(file, sizeof file, "cars/car_%02d.json", next++ % 64);
                item.Cars.push_back(m.assets->loadPrefab(file));
            }
            inv->inventoryItem.push_back(std::move(item));
        }
        page = &e.createObjectUnderConstruction("Page_CarSelection", e.activeScene());
        // The selection lives on an object apart from the page, so hiding the page does not
        // deactivate it; it has to look at parentMenu to know whether input counts.
        GameObject& holder = e.createObjectUnderConstruction("CarSelection", e.activeScene());
        cs = &holder.addComponent<CarSelection>();
        cs->parentMenu = page;
        cs->inventoryItemCar = inv;
        for (size_t s = 0; s < counts.size(); ++s) {
            GameObject& stand = e.createObjectUnderConstruction("Stand" + std::to_string(s), e.activeScene());
            // Stands are 100 units apart, slot 3 at x = 300, so a car placed on the wrong stand or
            // at the origin shows up in its position.
            stand.transform().setPosition({100.0f * static_cast<float>(s), 0, 0});
            stands.push_back(&stand);
            _ListOfCars slot;
            slot.pivotToSpawnCar = &stand;
            cs->ListOfCars.push_back(slot);
            e.finishConstruction(stand);
        }
        GameObject& n = e.createObjectUnderConstruction("Name", e.activeScene());
        name = &n.addComponent<vexa::Text>();
        GameObject& sp = e.createObjectUnderConstruction("Speed", e.activeScene());
        speed = &sp.addComponent<vexa::Text>();
        // Only slot 0 gets labels. The other slots keep theirs unset, so loading a car there has
        // to work without them.
        cs->ListOfCars[0].txt_CarName = name;
        cs->ListOfCars[0].txt_CarSpeed = speed;
        e.finishConstruction(n);
        e.finishConstruction(sp);
        e.finishConstruction(*page);
        // The holder is finished last, when the page, stands and labels it refers to are complete.
        e.finishConstruction(holder);
        e.runFrames(1);
    }
    vexa::PrefStore& prefs() { return m.prefs->store(); }
    int current(int slot) const { return cs->ListOfCars[static_cast<size_t>(slot)].currentCarSelection; }
    // The car on a stand: the live child of its display point.
    GameObject* shown(int slot) const {
        // Looks two levels down, from stand to display point to car. Destroyed objects can still
        // be listed as children until they are removed, so they are skipped at both levels.
        for (vexa::Transform* c : stands[static_cast<size_t>(slot)]->transform().children()) {
            if (c->gameObject().isDestroyed()) continue;
            for (vexa::Transform* car : c->children())
                if (!car->gameObject().isDestroyed()) return &car->gameObject();
            // A live display point without a live car is returned itself, so a null result means
            // that the stand holds neither.
            return &c->gameObject();
        }
        return nullptr;
    }
    // Press and release each get a frame of their own, so a second tap of the same key is seen as
    // a new press.
    void tap(KeyCode k) {
        device->press(k);
        e.runFrames(1);
        device->release(k);
        e.runFrames(1);
    }
    // Takes the player number from 1, and the key, button or axis by its name, such as "A" or
    // "Joystick1Axis1".
    void bind(int player, std::string_view device_, std::string_view action, const std::string& value) {
        prefs().setString(bindingKey(player, device_, action), value);
    }
};

TEST(CarSelection, AStoredIndexPastTheListShowsCarZeroAndStoresZero) {
    Page p;
    // Slot 0 has five cars, so valid indices are 0 to 4 and 7 lies past the end.
    p.prefs().setInt(carLastSelectionKey(0), 7);
    p.cs->initCarSelection(0);
    EXPECT_EQ(p.current(0), 0);
    EXPECT_EQ(p.prefs().getInt(carLastSelectionKey(0), -1), 0);
    ASSERT_NE(p.shown(0), nullptr);
    EXPECT_EQ(p.shown(0)->name, "Car_00");
    EXPECT_EQ(p.prefs().getString(carNameKey(0)), "Car_00");
    // A stored index inside the list is kept.
    p.prefs().setInt(carLastSelectionKey(0), 3);
    p.cs->initCarSelection(0);
    EXPECT_EQ(p.current(0), 3);
}

TEST(CarSelection, StepsWrapAtBothEndsAndEveryStepIsStored) {
    Page p;
    p.cs->initCarSelection(0);
    struct Case {
        int from;
        bool next;
        int to;
    };
    for (const Case c : {Case{0, false, 4}, Case{4, true, 0}, Case{2, true, 3}, Case{2, false, 1}}) {
        // Sets the index alone, without loading that car; the step must start from this field.
        // With five cars, a step back from 0 gives 4 and a step on from 4 gives 0.
        p.cs->ListOfCars[0].currentCarSelection = c.from;
        c.next ? p.cs->NextCar(0) : p.cs->lastCar(0);
        EXPECT_EQ(p.current(0), c.to) << c.from << (c.next ? " next" : " previous");
        EXPECT_EQ(p.prefs().getInt(carLastSelectionKey(0), -1), c.to);
        // Gives the replaced car a frame to go, so the child count below sees the new one alone.
        p.e.runFrames(1);
        ASSERT_NE(p.shown(0), nullptr);
        EXPECT_EQ(p.shown(0)->name, "Car_0" + std::to_string(c.to)) << "one car on the stand, the new one";
        EXPECT_EQ(p.stands[0]->transform().children().size(), 1u);
    }
}

TEST(CarSelection, TheCarStandsStillSilentAndNamedOnItsStand) {
    Page p;
    p.cs->initCarSelection(0);
    p.e.runFrames(3);
    GameObject* car = p.shown(0);
    ASSERT_NE(car, nullptr);
    EXPECT_TRUE(car->getComponent<vexa::Rigidbody>()->isKinematic());
    auto* cc = car->getComponent<CarController>();
    EXPECT_FALSE(cc->enabled());
    EXPECT_FALSE(car->getComponent<CarAI>()->enabled());
    // A template may lack some of these sources, so only those present are checked for being
    // muted.
    for (vexa::AudioSource* s : {cc->audio_, cc->objSkid_Sound, cc->obj_CarImpact_Sound})
        if (s) {
            EXPECT_TRUE(s->mute);
        }
    // The display point sits on the stand, the car hangs from it.
    ASSERT_NE(cc->pivotCarSelection, nullptr);
    EXPECT_EQ(cc->pivotCarSelection->transform().parent(), &p.stands[0]->transform());
    EXPECT_LT((cc->pivotCarSelection->transform().position() - p.stands[0]->transform().position()).magnitude(), 1e-4f);
    // The label carries a display name, which differs from the object name Car_00 of the same car.
    EXPECT_EQ(p.name->text, "Vexa Classic");
    EXPECT_EQ(p.speed->text, "Speed 4.2");
}

TEST(CarSelection, PlayerOneStepsWithTheBoundKeysAndTheArrows) {
    Page p;
    p.bind(1, kDevice_Desktop, kAction_Left, "A");
    p.bind(1, kDevice_Desktop, kAction_Right, "D");
    p.bind(1, kDevice_Pad, kAction_Left, "Joystick1Button4");
    p.bind(1, kDevice_Pad, kAction_Right, "Joystick1Button5");
    p.cs->initCarSelection(0);
    struct Case {
        KeyCode key;
        int to;  // from car 2
    };
    for (const Case c : {Case{KeyCode::A, 1}, Case{KeyCode::D, 3}, Case{KeyCode::LeftArrow, 1},
                         Case{KeyCode::RightArrow, 3}, Case{vexa::padButtonKey(1, 4), 1},
                         Case{vexa::padButtonKey(1, 5), 3}, Case{KeyCode::W, 2}}) {
        // Starting from 2 keeps both neighbours inside the list, so 1 and 3 show the direction
        // without a wrap. W is bound to nothing here and must leave the index at 2.
        p.cs->ListOfCars[0].currentCarSelection = 2;
        p.tap(c.key);
        EXPECT_EQ(p.current(0), c.to) << vexa::keyName(c.key);
    }
}

TEST(CarSelection, TheSecondPlayersKeysStepSlotOneOnlyWithTwoPlayers) {
    for (int players : {1, 2}) {
        Page p(players);
        p.bind(1, kDevice_Desktop, kAction_Right, "D");
        p.bind(2, kDevice_Desktop, kAction_Right, "L");
        p.cs->initCarSelection(0);
        // With one player, slot 1 belongs to the computer and holds a random car, so the test
        // compares with the index found here instead of a fixed one. The remainder by 3 follows
        // the wrap in slot 1's list of three: from 2 the next car is 0.
        const int before = p.current(1);
        p.tap(KeyCode::L);
        EXPECT_EQ(p.current(1), players == 2 ? (before + 1) % 3 : before) << players << " players";
        EXPECT_EQ(p.current(0), 0);
    }
}

TEST(CarSelection, AStickStepsOncePerPushAndMustComeBackToCentre) {
    Page p(1, 1);
    // Both actions name the same axis, so the sign of its value has to decide the direction.
    p.bind(1, kDevice_Pad, kAction_Left, "Joystick1Axis1");
    p.bind(1, kDevice_Pad, kAction_Right, "Joystick1Axis1");
    p.cs->initCarSelection(0);
    struct Step {
        float axis;
        int expected;
    };
    // Held right for three frames: one step. Back to 0.4 (inside the centre band): released.
    for (const Step s : {Step{1, 1}, Step{1, 1}, Step{0.9f, 1}, Step{0.4f, 1}, Step{0.8f, 2}, Step{0, 2},
                         Step{-1, 1}, Step{-1, 1}}) {
        // After the release at 0.4, 0.8 counts as a new push and moves the index from 1 to 2. Zero
        // releases again, -1 steps back to 1, and the second -1 is the same push held.
        p.device->setAxis(1, 1, s.axis);
        p.e.runFrames(1);
        EXPECT_EQ(p.current(0), s.expected) << "axis " << s.axis;
    }
}

TEST(CarSelection, InputCountsOnlyWhileThePageIsShown) {
    Page p;
    p.cs->initCarSelection(0);
    // Hides the page while the selection's own object stays active, so the arrow is ignored
    // because of the page and not because the component stopped.
    p.page->setActive(false);
    p.tap(KeyCode::RightArrow);
    EXPECT_EQ(p.current(0), 0);
    p.page->setActive(true);
    p.tap(KeyCode::RightArrow);
    EXPECT_EQ(p.current(0), 1);
}

TEST(CarSelection, ComputerSlotsDrawARandomCarOfTheirOwnListOnEveryOpening) {
    // Every list has a different length, so an index drawn against another slot's count can fall
    // out of range and fail the bounds check. Slot 3 has a single car and can only give 0.
    Page p(1, 0, {5, 2, 3, 1});
    std::vector<std::vector<bool>> seen(4, std::vector<bool>(5, false));
    // Forty openings make a missed car very unlikely: with even draws, the chance that one of slot
    // 2's three cars never comes up is about 3 * (2/3)^40, below one in a million.
    for (int opening = 0; opening < 40; ++opening) {
        p.cs->initCarSelection(0);
        // Starts at 1 because slot 0 is the player's and is restored from its stored index, not
        // drawn.
        for (int s = 1; s < 4; ++s) {
            ASSERT_GE(p.current(s), 0);
            ASSERT_LT(p.current(s), p.cs->carCount(s)) << "slot " << s;
            seen[static_cast<size_t>(s)][static_cast<size_t>(p.current(s))] = true;
        }
        p.e.runFrames(1);
    }
    EXPECT_TRUE(seen[1][0] && seen[1][1]) << "both cars of slot 1 come up";
    EXPECT_TRUE(seen[2][0] && seen[2][1] && seen[2][2]);
}

TEST(CarSelection, TwoPlayersRestoreSlotOneAndBackFromTracksKeepsTheCars) {
    Page p(2);
    p.prefs().setInt(carLastSelectionKey(1), 2);
    p.prefs().setInt(carLastSelectionKey(3), 9);
    p.cs->initCarSelection(0);
    EXPECT_EQ(p.current(1), 2);
    p.e.runFrames(1);
    // Kept as a pointer, so the later comparison proves that the very same object is still on the
    // stand, not a fresh copy of the same car.
    GameObject* kept = p.shown(2);
    // An emptied stand is filled again from its stored index; the others keep their car.
    for (vexa::Transform* c : p.stands[3]->transform().children()) p.e.destroy(c->gameObject());
    p.e.runFrames(1);
    // Written after the stand was emptied, so the refill has to read the preference anew to arrive
    // at car 0.
    p.prefs().setInt(carLastSelectionKey(3), 0);
    p.cs->initCarSelectionFromTrackSelection();
    p.e.runFrames(1);
    EXPECT_EQ(p.shown(2), kept);
    ASSERT_NE(p.shown(3), nullptr);
    EXPECT_EQ(p.current(3), 0);
}

TEST(CarSelection, AnEmptyTemplateIsSaidAndLeavesTheStandEmpty) {
    Page p;
    // Blanks the entry at index 1 while car 0 stays valid, so opening the page works and the step
    // to the next car meets the gap.
    p.cs->inventoryItemCar->inventoryItem[0].Cars[1] = nullptr;
    p.cs->initCarSelection(0);
    p.cs->NextCar(0);
    p.e.runFrames(1);
    EXPECT_EQ(p.shown(0), nullptr);
    EXPECT_EQ(p.prefs().getInt(carLastSelectionKey(0), -1), 1) << "the index is stored all the same";
    bool said = false;
    // Searching backwards from position 0 matches only at the start of the line, so any text after
    // this prefix is accepted. The message counts players from 1, so slot 0 is player 1, but gives
    // the car's index from 0.
    for (const auto& l : p.e.log().captured())
        said = said || l.rfind("Vexa Creator : You need to add a car on slot 1 for player 1", 0) == 0;
    EXPECT_TRUE(said);
}

TEST(CarSelection, TheCombinedPanelNamesTheComputerCars) {
    Page p;
    GameObject& refs = p.e.createObjectUnderConstruction("ObjectsReference", p.e.activeScene());
    auto& holder = refs.addComponent<objRef_MainMenu>();
    GameObject& panel = p.e.createObjectUnderConstruction("carSelection_J4Plus", p.e.activeScene());
    // The number in the picture's name is the slot plus one: J3 is the picture for slot 2. The
    // text sits on a child, so the name has to be found below the picture.
    GameObject& pic = p.e.createObjectUnderConstruction("Picture_J3", p.e.activeScene());
    pic.transform().setParent(&panel.transform(), false);
    pic.addComponent<vexa::Image>();
    GameObject& label = p.e.createObjectUnderConstruction("Label", p.e.activeScene());
    label.transform().setParent(&pic.transform(), false);
    auto& text = label.addComponent<vexa::Text>();
    panel.setActive(false);  // inactive pictures are named too
    holder.carSelection_J4Plus = &panel;
    p.e.finishConstruction(panel);
    p.e.finishConstruction(refs);
    p.cs->objectsReference = &holder;
    p.cs->b_DisplayCarName = true;
    p.cs->ListOfCars[2].currentCarSelection = 0;
    // Loads the slot directly, without opening the page. Slots 0 and 1 take 5 + 3 templates, which
    // is why slot 2 begins at entry 8.
    p.cs->LoadNewCar(2);
    EXPECT_EQ(text.text, "Arrow 1") << "slot 2's first car is table entry 8";
}

} // namespace
} // namespace vexa_game::test
