// Without a mouse the menu stays usable: the page shown keeps a selected widget, and cancel goes
// back the way the page's own Back button does.
#include <gtest/gtest.h>

#include "menu/menu_page_focus.h"
#include "menu/menu_rig.h"

namespace vexa_game::test {
namespace {

// Joins three pages, an event system and the focus component, then checks which widget holds the
// selection. A page switch is complete when its call returns, but the selection is brought up to
// date by a frame, so tests run one before reading it. Cancel takes the other direction: onCancel
// or back() presses the page's Back button, whose listener calls the page switcher. Members are
// built in declaration order, so the rig must come first, and the buttons of a page are created in
// the order the tests count them.
struct Focus {
    MenuRig r;
    Menu_Manager& pages = r.pages(3, 0);
    vexa::EventSystem& events = r.eventSystem();
    MenuPageFocus& focus = r.object("Focus").addComponent<MenuPageFocus>();
    vexa::Button& play = r.button("btn_Play", &r.page(pages, 0));
    vexa::Button& options = r.button("btn_Options", &r.page(pages, 0));
    // Created before btn_Next so that the first button of page 1 is one that cannot be pressed;
    // picking simply the first would be caught.
    vexa::Button& disabled = r.button("btn_Locked", &r.page(pages, 1));
    vexa::Button& next = r.button("btn_Next", &r.page(pages, 1));
    vexa::Button& back = r.button("btn_Back", &r.page(pages, 1));

    Focus() {
        focus.menuManager = &pages;
        focus.eventSystem = &events;
        disabled.interactable = false;
        // The listener keeps this pointer, so a Focus has to stay where it was built; the tests
        // hold it as a local.
        back.onClick.addListener([this] { pages.GoToOtherPageWithHisNumber(0); });
        r.e.runFrames(1);
    }
};

TEST(MenuPageFocus, ThePageShownAlwaysHasASelection) {
    Focus f;
    EXPECT_EQ(f.events.currentSelectedGameObject(), &f.play.gameObject()) << "the first widget of the page";
    f.events.setSelectedGameObject(&f.options.gameObject());
    f.r.e.runFrames(1);
    EXPECT_EQ(f.events.currentSelectedGameObject(), &f.options.gameObject()) << "a choice on the page stays";
    f.pages.GoToOtherPageWithHisNumber(1);
    f.r.e.runFrames(1);
    EXPECT_EQ(f.events.currentSelectedGameObject(), &f.next.gameObject()) << "the first one that can be pressed";
    f.events.setSelectedGameObject(nullptr);
    f.r.e.runFrames(1);
    EXPECT_EQ(f.events.currentSelectedGameObject(), &f.next.gameObject()) << "focus never disappears";
}

TEST(MenuPageFocus, ComingBackToAPageSelectsTheWidgetThatLeftIt) {
    Focus f;
    f.events.setSelectedGameObject(&f.options.gameObject());
    f.r.e.runFrames(1);
    f.pages.GoToOtherPageWithHisNumber(1);
    f.r.e.runFrames(1);
    // Invoking the event changes the page at once through the Back button's listener; the frame
    // after it is for the selection.
    f.events.onCancel.invoke();  // back to page 0
    f.r.e.runFrames(1);
    EXPECT_EQ(f.pages.CurrentPage, 0);
    EXPECT_EQ(f.events.currentSelectedGameObject(), &f.options.gameObject());
    // A remembered widget that can no longer be pressed gives way to the first one.
    f.pages.GoToOtherPageWithHisNumber(1);
    f.r.e.runFrames(1);
    // Disabled while page 1 is showing, so the widget remembered for page 0 has become unusable by
    // the time the page returns.
    f.options.interactable = false;
    f.pages.GoToOtherPageWithHisNumber(0);
    f.r.e.runFrames(1);
    EXPECT_EQ(f.events.currentSelectedGameObject(), &f.play.gameObject());
}

TEST(MenuPageFocus, APageOpensOnItsPrimaryActionWhenItNamesOne) {
    MenuRig r;
    Menu_Manager& pages = r.pages(2, 0);
    vexa::EventSystem& events = r.eventSystem();
    MenuPageFocus& focus = r.object("Focus").addComponent<MenuPageFocus>();
    vexa::Button& start = r.button("btn_Start", &r.page(pages, 0));
    vexa::Button& back = r.button("btn_Back", &r.page(pages, 1));
    vexa::Button& play = r.button("btn_Play", &r.page(pages, 1));
    focus.menuManager = &pages;
    focus.eventSystem = &events;
    // btn_Missing exists on no page, so the search must go on to the next name. Page 0 has neither
    // button and therefore opens on its first widget.
    focus.primaryButtonNames = {"btn_Missing", "btn_Play"};
    r.e.runFrames(1);
    EXPECT_EQ(events.currentSelectedGameObject(), &start.gameObject()) << "no primary action: the first widget";
    pages.GoToOtherPageWithHisNumber(1);
    r.e.runFrames(1);
    EXPECT_EQ(events.currentSelectedGameObject(), &play.gameObject()) << "Back comes first, Play is the primary";
    // A primary action that cannot be pressed gives way to the first widget.
    events.setSelectedGameObject(nullptr);
    pages.GoToOtherPageWithHisNumber(0);
    r.e.runFrames(1);
    // btn_Play is still the named primary, but disabled it must be passed over, which leaves
    // btn_Back as the only usable button on page 1.
    play.interactable = false;
    pages.GoToOtherPageWithHisNumber(1);
    r.e.runFrames(1);
    EXPECT_NE(events.currentSelectedGameObject(), &play.gameObject());
    EXPECT_EQ(events.currentSelectedGameObject(), &back.gameObject());
}

TEST(MenuPageFocus, CancelPressesThePagesBackButton) {
    Focus f;
    // Page 0 holds only btn_Play and btn_Options, so back() finds nothing to press, returns false
    // and leaves the page number alone.
    EXPECT_FALSE(f.focus.back()) << "the start page has no back button";
    EXPECT_EQ(f.pages.CurrentPage, 0);
    f.pages.GoToOtherPageWithHisNumber(1);
    f.r.e.runFrames(1);
    f.events.onCancel.invoke();
    EXPECT_EQ(f.pages.CurrentPage, 0);
    f.pages.GoToOtherPageWithHisNumber(1);
    f.back.interactable = false;
    // Called right after the switch with no frame between, so the answer has to come from the page
    // that is current now.
    EXPECT_FALSE(f.focus.back()) << "a disabled back button is not pressed";
    EXPECT_EQ(f.pages.CurrentPage, 1);
}

} // namespace
} // namespace vexa_game::test
