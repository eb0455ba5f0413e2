// The championship page: which championships the three slots show at start and after scrolling,
// the arrows, padlocks and track counts, and what choosing a slot does.
#include <gtest/gtest.h>

#include "championship/championship_rig.h"
#include "championship/v2_championship.h"
#include "platform/audio/audio_service.h"
#include "platform/audio/audio_source.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace champ_test {
namespace {

// The page's widgets made in code, wired as the page prefab wires them.
struct PageRig : ChampRig {
    v2_Championship* page = nullptr;
    EventSystem* events = nullptr;
    GameObject *left = nullptr, *right = nullptr, *yesNo = nullptr, *validate = nullptr;
    // What the page selects when an arrow disappears under the player: afterLeft at the first
    // championship, afterRight at the last.
    GameObject *afterLeft = nullptr, *afterRight = nullptr;

    // `selected` is an index into the inventory, not a slot. An empty `stored` leaves the unlock
    // preference unwritten.
    PageRig(std::shared_ptr<championshipInventory> inv, int selected, std::vector<bool> stored = {})
        : ChampRig(std::move(inv)) {
        // The string has to be in the store before manager() runs, because the manager's first
        // frame passes inside that call. {true, false} is written as "True,False,".
        if (!stored.empty()) {
            std::string s;
            for (bool b : stored) s += b ? "True," : "False,";
            prefs().setString("chamionnshipState", s);
        }
        championshipM& m = manager();
        // Set before the page exists, since the page picks its first window and its selected slot
        // from this index on its first frame.
        m.currentSelectedChampionship = selected;
        events = &e.createObject("EventSystem").addComponent<EventSystem>();

        // The whole tree stays under construction until finishConstruction(root), so the page does
        // not start with half of its fields wired.
        GameObject& root = e.createObjectUnderConstruction("Page_Championship", e.activeScene());
        auto child = [&](const std::string& name, GameObject& parent) -> GameObject& {
            GameObject& o = e.createObjectUnderConstruction(name, e.activeScene());
            o.transform().setParent(&parent.transform(), false);
            return o;
        };
        page = &root.addComponent<v2_Championship>();
        page->_championshipInventory = inventory;
        // These two lists need their three entries before the loop below writes to them by index.
        page->listTextTrackNumberInTheChamp.assign(3, nullptr);
        page->listPadlock.assign(3, nullptr);
        for (int k = 0; k < 3; ++k) {
            GameObject& slot = child("Slot_" + std::to_string(k), root);
            slot.addComponent<Image>();
            page->slot_01[k] = &slot;
            page->_Text[k] = &child("Name", slot).addComponent<Text>();
            page->listTextTrackNumberInTheChamp[k] = &child("Tracks", slot).addComponent<Text>();
            page->objSelector[k] = &child("Selector", slot);
            // Hidden at first, so an active selector after the first frame was turned on by the
            // page.
            page->objSelector[k]->setActive(false);
            page->listPadlock[k] = &child("Padlock", slot);
        }
        left = page->lastChampionship = &child("Arrow_Left", root);
        right = page->nextChampionship = &child("Arrow_Right", root);
        afterLeft = page->newSelectedGameObject_01 = &child("Back", root);
        afterRight = page->newSelectedGameObject_02 = &child("Slot_Last", root);
        yesNo = page->Grp_YesNo_Start = &child("Grp_YesNo_Start", root);
        // Starts hidden, so the tests can tell that choosing a playable slot opened it.
        yesNo->setActive(false);
        validate = page->btn_Validate = &child("btn_Validate", *yesNo);
        auto& audio = e.module<AudioService>();
        page->audioClick = &root.addComponent<AudioSource>();
        page->audioClick->clip = audio.clip("click");
        // With play on awake off, isPlaying() on either source is true only after the page has
        // played it.
        page->audioClick->playOnAwake = false;
        page->audioWrong = &child("Wrong", root).addComponent<AudioSource>();
        page->audioWrong->clip = audio.clip("wrong");
        page->audioWrong->playOnAwake = false;
        page->eventSystem = events;
        e.finishConstruction(root);
        // The page fills its slots during this frame; the tests look at the result right after
        // construction.
        e.runFrames(1);
    }

    std::vector<std::string> names() const {
        std::vector<std::string> n;
        for (Text* t : page->_Text) n.push_back(t->text);
        return n;
    }
    // True means the padlock shows, so the flags are the reverse of the unlock flags: stored
    // {true, false, true} reads {false, true, false}.
    std::vector<bool> padlocks() const {
        std::vector<bool> p;
        for (GameObject* o : page->listPadlock) p.push_back(o->activeSelf());
        return p;
    }
};

// The window starts at 0 unless the selected championship lies beyond the third slot, and then
// that one takes the last slot: selected 4 gives a start of 4 - 2 = 2, while selected 1 stays in
// slot 1 with a start of 0.
TEST(ChampionshipPage, StartShowsTheSelectedChampionship) {
    const struct {
        const char* name;
        int championships;
        int selected;
        std::vector<std::string> shown;
        int selectedSlot;
        bool left, right;
    } cases[] = {
        {"six, the fifth selected", 6, 4, {"Champ 2", "Champ 3", "Champ 4"}, 2, true, true},
        {"six, the second selected", 6, 1, {"Champ 0", "Champ 1", "Champ 2"}, 1, false, true},
        {"exactly three keep the right arrow", 3, 0, {"Champ 0", "Champ 1", "Champ 2"}, 0, false, true},
        {"two: the missing slot is empty", 2, 1, {"Champ 0", "Champ 1", ""}, 1, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The inventory unlocks only championship 0, yet the page is expected to open on the
        // selected one, whatever its lock.
        PageRig r(makeInventory(std::vector<int>(static_cast<size_t>(c.championships), 3)), c.selected);
        EXPECT_EQ(r.names(), c.shown);
        EXPECT_EQ(r.events->currentSelectedGameObject(), r.page->slot_01[static_cast<size_t>(c.selectedSlot)]);
        EXPECT_TRUE(r.page->objSelector[static_cast<size_t>(c.selectedSlot)]->activeSelf());
        EXPECT_EQ(r.left->activeSelf(), c.left);
        EXPECT_EQ(r.right->activeSelf(), c.right);
    }
}

TEST(ChampionshipPage, SlotsShowTrackCountsAndPadlocks) {
    // The one-track championship is there for the singular "Track"; the others take the plural.
    PageRig r(makeInventory({1, 5, 2, 3}), 0, {true, false, true, false});
    EXPECT_EQ(r.page->listTextTrackNumberInTheChamp[0]->text, "1 Track");
    EXPECT_EQ(r.page->listTextTrackNumberInTheChamp[1]->text, "5 Tracks");
    EXPECT_EQ(r.page->listTextTrackNumberInTheChamp[2]->text, "2 Tracks");
    EXPECT_EQ(r.padlocks(), (std::vector<bool>{false, true, false}));
    // The window moves from 0-2 to 1-3, so the padlocks must follow the stored flags of
    // championships 1, 2 and 3: locked, unlocked, locked.
    r.page->NextChamp();
    EXPECT_EQ(r.names(), (std::vector<std::string>{"Champ 1", "Champ 2", "Champ 3"}));
    EXPECT_EQ(r.padlocks(), (std::vector<bool>{true, false, true}));
}

TEST(ChampionshipPage, AStateShorterThanTheInventoryShowsTheRestLocked) {
    // The inventory marks all three as unlocked, but the stored list has two flags. The stored
    // list decides, and a championship without a flag in it counts as locked.
    PageRig r(makeInventory({3, 3, 3}, {true, true, true}), 0, {true, true});
    EXPECT_EQ(r.padlocks(), (std::vector<bool>{false, false, true}));
    r.page->SelectANewChampionship(2);
    EXPECT_TRUE(r.e.log().contains("Championship can't be played"));
    // A refused choice leaves the manager on the championship it had.
    EXPECT_EQ(championshipM::instance->currentSelectedChampionship, 0);
}

// Five championships in three slots allow starts from 0 to 5 - 3 = 2. The steps share one page, so
// each begins where the one before it ended.
TEST(ChampionshipPage, ArrowsScrollByOneAndDisappearAtTheEnds) {
    PageRig r(makeInventory({3, 3, 3, 3, 3}), 0);
    const struct {
        const char* press;
        int start;
        bool left, right;
        // A pointer to member, because the table names a widget by its field in the rig and `r.*`
        // looks it up when the step is checked.
        GameObject* PageRig::*selectedAfter;  // nullptr: unchanged
    } steps[] = {
        {"right", 1, true, true, nullptr},
        {"right", 2, true, false, &PageRig::afterRight},
        {"right at the end does not move", 2, true, false, &PageRig::afterRight},
        {"left", 1, true, true, nullptr},
        {"left", 0, false, true, &PageRig::afterLeft},
        {"left at the start does not move", 0, false, true, &PageRig::afterLeft},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.press);
        // Cleared before each press, so a null selection afterwards shows that the page selected
        // nothing itself.
        r.events->setSelectedGameObject(nullptr);
        // Only the start of the label picks the button; the rest of it describes the case in the
        // trace.
        if (std::string(s.press).rfind("right", 0) == 0) r.page->NextChamp();
        else r.page->LastChamp();
        EXPECT_EQ(r.page->currentstartValue, s.start);
        EXPECT_EQ(r.names()[0], "Champ " + std::to_string(s.start));
        EXPECT_EQ(r.left->activeSelf(), s.left);
        EXPECT_EQ(r.right->activeSelf(), s.right);
        EXPECT_EQ(r.events->currentSelectedGameObject(), s.selectedAfter ? r.*(s.selectedAfter) : nullptr);
    }
}

TEST(ChampionshipPage, ScrollingPastTheLastChampionshipEmptiesTheSlot) {
    PageRig r(makeInventory({3, 3}), 0);
    // Sets the window directly to championships 1, 2 and 3 of an inventory that ends at 1, leaving
    // two slots with nothing to show.
    r.page->InitChampionship(1);
    EXPECT_EQ(r.names(), (std::vector<std::string>{"Champ 1", "", ""}));
    EXPECT_FALSE(r.page->slot_01[1]->activeSelf());
    // An empty slot hides its padlock too, instead of looking like a locked championship.
    EXPECT_FALSE(r.page->listPadlock[2]->activeSelf());
    EXPECT_EQ(r.page->listTextTrackNumberInTheChamp[2]->text, "");
}

// Championship 3 is selected, so the window starts at 3 - 2 = 1. Slot 2 then means championship 3,
// which is unlocked, and slot 1 means championship 2, which is locked.
TEST(ChampionshipPage, ChoosingASlot) {
    const struct {
        const char* name;
        int slot;
        bool playable;
    } cases[] = {{"unlocked", 2, true}, {"locked", 1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PageRig r(makeInventory({3, 3, 3, 3}), 3, {true, true, false, true});
        ASSERT_EQ(r.page->currentstartValue, 1);
        championshipM& m = *championshipM::instance;
        r.page->SelectANewChampionship(c.slot);
        const int chosen = 1 + c.slot;
        // The page records the choice even when it is refused; the manager's index, checked next,
        // takes it only when it is playable.
        EXPECT_EQ(r.page->currentSelectedChampionship, chosen);
        EXPECT_EQ(m.currentSelectedChampionship, c.playable ? chosen : 3) << "a locked choice changes nothing";
        EXPECT_EQ(r.yesNo->activeSelf(), c.playable);
        EXPECT_EQ(r.page->audioClick->isPlaying(), c.playable);
        EXPECT_EQ(r.page->audioWrong->isPlaying(), !c.playable);
        EXPECT_EQ(r.e.log().contains(c.playable ? "Championship can be played" : "Championship can't be played"), true);
        if (c.playable) {
            EXPECT_EQ(r.events->currentSelectedGameObject(), r.validate);
            // This field holds the slot, 2 here, and not the championship index 3, so it can index
            // slot_01 when the selection goes back.
            EXPECT_EQ(r.page->lastSelectedChampionship, c.slot);
            // Moves the selection from the confirm button back to the slot that was chosen.
            r.page->Vexa_SelectLastChampionship();
            EXPECT_EQ(r.events->currentSelectedGameObject(), r.page->slot_01[static_cast<size_t>(c.slot)]);
        }
    }
}

TEST(ChampionshipPage, ConfirmingLoadsTheFirstTrackOfTheChosenChampionship) {
    PageRig r(makeInventory({3, 2}, {true, true}), 0);
    // Slot 1 is championship 1 here because two championships keep the window at 0. The track name
    // C1T0 differs from the C0T0 of the championship selected at first, so loading the old
    // selection would fail the test.
    r.page->SelectANewChampionship(1);
    r.page->Vexa_LoadFirstChampionshipTrack();
    // The load takes effect over later frames, so the loop allows up to four and stops once the
    // track is active.
    for (int i = 0; i < 4 && r.e.scenes().activeSceneName() != "C1T0"; ++i) r.e.runFrames(1);
    EXPECT_EQ(r.e.scenes().activeSceneName(), "C1T0");
}

} // namespace
} // namespace champ_test
