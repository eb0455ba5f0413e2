// The page switcher: the first page, immediate switches, pages listed twice or not at all, and
// requests made while a switch runs.
#include <gtest/gtest.h>

#include <functional>

#include "menu/menu_manager.h"
#include "platform/core/engine.h"
#include "platform/ui/image.h"

namespace vexa_game::test {
namespace {

using vexa::CanvasGroup;

// Asks for a page when its own page is shown, as a page's opening code might.
class AskOnEnable : public Component {
public:
    std::function<void()> ask;
    void onEnable() override {
        // The test assigns ask after adding the component, and calling an empty std::function
        // throws, so an enable without a request has to be let through.
        if (ask) ask();
    }
};

// A canvas with the page switcher and its pages, already started by one frame. The groups vector
// keeps the pages in creation order, so tests can still reach a page by its first number after
// they change the menu's own list.
struct Pages {
    vexa::Engine e;
    Menu_Manager* menu = nullptr;
    std::vector<CanvasGroup*> groups;

    // `count` pages, those in `shown` active.
    explicit Pages(int count, std::vector<int> shown = {0}) {
        e.log().startCapture();
        // The canvas stays under construction until its pages are attached and the list is filled.
        // finishConstruction comes last, so the switcher picks its first page from the complete
        // list and the final active flags.
        GameObject& canvas = e.createObjectUnderConstruction("Canvas_MainMenu", e.activeScene());
        menu = &canvas.addComponent<Menu_Manager>();
        for (int i = 0; i < count; ++i) {
            GameObject& page = e.createObjectUnderConstruction("Page" + std::to_string(i), e.activeScene());
            page.transform().setParent(&canvas.transform(), false);
            groups.push_back(&page.addComponent<CanvasGroup>());
            page.setActive(std::find(shown.begin(), shown.end(), i) != shown.end());
        }
        menu->List_GroupCanvas = groups;
        e.finishConstruction(canvas);
        e.runFrames(1);
    }
    // Not the opposite of hidden(): a page left half switched, say active with alpha 0, satisfies
    // neither, so a test has to ask for the state it wants.
    bool shown(int i) const {
        const CanvasGroup& g = *groups[static_cast<size_t>(i)];
        return g.gameObject().activeSelf() && g.alpha == 1 && g.interactable && g.blocksRaycasts;
    }
    bool hidden(int i) const {
        const CanvasGroup& g = *groups[static_cast<size_t>(i)];
        return !g.gameObject().activeSelf() && g.alpha == 0 && !g.interactable && !g.blocksRaycasts;
    }
};

TEST(Menu_Manager, StartsOnTheFirstActivePage) {
    // The temporary Pages lives until the end of the full expression, so its menu can still be
    // read here. With pages 2 and 3 active the lower one wins; with none active the number falls
    // back to 0.
    EXPECT_EQ(Pages(4, {2, 3}).menu->CurrentPage, 2);
    EXPECT_EQ(Pages(4, {}).menu->CurrentPage, 0);
}

TEST(Menu_Manager, SwitchHidesTheOldPageAndShowsTheNewOneAtOnce) {
    Pages p(4, {1});
    p.menu->GoToOtherPageWithHisNumber(3);
    EXPECT_EQ(p.menu->CurrentPage, 3);
    EXPECT_TRUE(p.hidden(1));
    EXPECT_TRUE(p.shown(3));
    // No frame has run since the request, so the switch was finished inside the call.
    EXPECT_FALSE(p.menu->b_Coutine);
    // Two requests in one frame: both done, in order.
    p.menu->GoToOtherPageWithHisNumber(0);
    p.menu->GoToOtherPageWithHisNumber(2);
    EXPECT_EQ(p.menu->CurrentPage, 2);
    // The path is 3 to 0 to 2: the first request closes page 3, the second closes page 0, with no
    // frame between them.
    EXPECT_TRUE(p.hidden(0));
    EXPECT_TRUE(p.hidden(3));
    EXPECT_TRUE(p.shown(2));
}

TEST(Menu_Manager, PageListedTwiceCountsAsItsFirstEntry) {
    Pages p(3, {0});
    p.menu->List_GroupCanvas.push_back(p.groups[1]);  // page 3 is page 1 again
    p.menu->GoToOtherPageWithHisNumber(3);
    // Entry 3 holds the same pointer as entry 1, so the number is found by looking up the page,
    // not copied from the request.
    EXPECT_EQ(p.menu->CurrentPage, 1);
    EXPECT_TRUE(p.shown(1));
}

TEST(Menu_Manager, PageObjectOutsideTheListIsShownWithoutChangingTheNumber) {
    Pages p(3, {1});
    GameObject& loose = p.e.createObject("Loose");
    loose.setActive(false);
    auto& group = loose.addComponent<CanvasGroup>();
    p.menu->GoToOtherPage(&group);
    EXPECT_TRUE(loose.activeSelf());
    // The number stays 1 although page 1 is now hidden: CurrentPage names the last listed page,
    // which need not be the visible one.
    EXPECT_TRUE(p.hidden(1));
    EXPECT_EQ(p.menu->CurrentPage, 1);
    p.menu->GoToOtherPage(p.groups[2]);
    EXPECT_EQ(p.menu->CurrentPage, 2);
}

TEST(Menu_Manager, RequestMadeDuringASwitchIsDropped) {
    Pages p(3, {0});
    auto& asker = p.groups[1]->gameObject().addComponent<AskOnEnable>();
    // Runs while the switch from 0 to 1 is still enabling page 1, so the request for page 2
    // arrives in the middle of it.
    asker.ask = [&] { p.menu->GoToOtherPageWithHisNumber(2); };
    p.menu->GoToOtherPageWithHisNumber(1);
    EXPECT_EQ(p.menu->CurrentPage, 1);
    EXPECT_TRUE(p.shown(1));
    EXPECT_TRUE(p.hidden(0));
    // Page 2 was created inactive, so finding it still inactive shows that the inner request
    // opened nothing.
    EXPECT_FALSE(p.groups[2]->gameObject().activeSelf());
}

TEST(Menu_Manager, UnknownPageNumberKeepsThePageAndSaysSo) {
    Pages p(3, {1});
    // One number past the end and one below zero; neither may close page 1.
    p.menu->GoToOtherPageWithHisNumber(7);
    p.menu->GoToOtherPageWithHisNumber(-1);
    EXPECT_EQ(p.menu->CurrentPage, 1);
    EXPECT_TRUE(p.shown(1));
    EXPECT_TRUE(p.e.log().contains("Menu_Manager on 'Canvas_MainMenu': no page 7 (3 pages)"));
}

} // namespace
} // namespace vexa_game::test
