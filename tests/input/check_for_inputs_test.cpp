// Pad Validate presses the selected menu button; P and the pad Pause buttons open the pause menu
// (or the online page) unless the results are showing; a button's navigation is rewired one
// direction at a time.
#include <gtest/gtest.h>

#include "input/check_for_inputs.h"
#include "input/vexa_change_button_navigation.h"
#include "menu/menu_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_system.h"
#include "race/pause_manager.h"
#include "race/race_fixture.h"

namespace race_test {
namespace {

// A race scene with the UI parts CheckForInputs works with: an event system, a sixteen-page menu
// and one counted button. The order of construction matters. The page list is filled before
// button() is called, because button() finds its parent there, and the canvas is finished after
// its pages and buttons are in place. CheckForInputs comes last, then the scene is built and one
// frame runs, so a test starts with a settled scene and nothing selected.
struct PadMenu {
    RaceScene s;
    UiSystem& ui = s.e.addModule(std::make_unique<UiSystem>(1280, 720));
    EventSystem* events = nullptr;
    StandaloneInputModule* module = nullptr;
    Menu_Manager* pages = nullptr;
    CheckForInputs* check = nullptr;
    Button* menuButton = nullptr;
    int clicks = 0;

    explicit PadMenu(std::string_view mode = kGameMode_Arcade) {
        // Key presses are stamped with the engine's own frame count and unscaled time, so a press
        // belongs to the frame that runs next.
        s.input.setClock([this] { return FrameStamp{s.e.time().frameCount, s.e.time().unscaledTime}; });
        s.settings(mode, 1);
        s.inventorySlots({{"Car0"}});
        s.startPositions(4);
        s.e.createObject("PauseManager").addComponent<PauseManager>();
        GameObject& es = s.e.createObject("EventSystem");
        events = &es.addComponent<EventSystem>();
        module = &es.addComponent<StandaloneInputModule>();
        // Deliberately not "Submit": tests can then see that opening a menu page sets it.
        module->submitButton = "Other";
        // The race scene's page switcher: page 0 the pause menu with "btn_Sound", page 15 the
        // online page with "btn_ResumeOnline", page 5 shown.
        GameObject& canvas = s.e.createObjectUnderConstruction("Canvas_MainMenu", s.e.activeScene());
        canvas.addComponent<Canvas>();
        pages = &canvas.addComponent<Menu_Manager>();
        // Sixteen pages, because the online page is index 15. Page 5 starts active and stands for
        // the normal race display.
        for (int i = 0; i < 16; ++i) {
            GameObject& page = s.e.createObjectUnderConstruction("Page" + std::to_string(i), s.e.activeScene());
            page.transform().setParent(&canvas.transform(), false);
            pages->List_GroupCanvas.push_back(&page.addComponent<CanvasGroup>());
            page.setActive(i == 5);
        }
        // These two are the buttons the tests expect to be selected once page 0 or page 15 has
        // opened.
        button("btn_Sound", 0);
        button("btn_ResumeOnline", 15);
        menuButton = &button("Restart", 5);
        menuButton->onClick.addListener([this] { ++clicks; });
        s.e.finishConstruction(canvas);
        check = &s.e.createObject("Check_GamepadInputs").addComponent<CheckForInputs>();
        s.build();
        s.frames(1);
    }
    // Needs the page list to be filled already; page is an index into it, from 0 to 15.
    Button& button(const std::string& name, int page) {
        GameObject& o = s.e.createObjectUnderConstruction(name, s.e.activeScene());
        o.transform().setParent(&pages->List_GroupCanvas[static_cast<size_t>(page)]->transform(), false);
        o.addComponent<RectTransform>();
        o.addComponent<Image>();
        return o.addComponent<Button>();
    }
    // One frame with the key down and one after its release, so the next tap is a new press.
    void tap(KeyCode key) {
        s.device.press(key);
        s.frames(1);
        s.device.release(key);
        s.frames(1);
    }
    // Both numbers are those of the binding names: padTap(1, 16) is "Joystick1Button16".
    void padTap(int pad, int b) {
        s.device.setButton(pad, b, true);
        s.frames(1);
        s.device.setButton(pad, b, false);
        s.frames(1);
    }
    // A missing selection becomes "(none)", so tests can compare names without a null check.
    std::string selected() const {
        GameObject* o = events->currentSelectedGameObject();
        return o ? o->name : "(none)";
    }
};

TEST(CheckForInputs, EitherPlayersPadValidatePressesTheSelectedButton) {
    PadMenu m;
    m.s.prefs().setString("PP_1_Pad_Validate", "Joystick1Button16");
    m.s.prefs().setString("PP_2_Pad_Validate", "Joystick2Button3");
    // The fixture has already run a frame, so bindings stored afterwards are taken up by this
    // call.
    m.check->updateInputs();
    m.s.device.connectPad(1, "Pad One");
    m.s.device.connectPad(2, "Pad Two");
    m.events->setSelectedGameObject(&m.menuButton->gameObject());
    m.padTap(1, 15);
    EXPECT_EQ(m.clicks, 0) << "not the bound button";
    m.padTap(1, 16);
    EXPECT_EQ(m.clicks, 1);
    m.padTap(2, 3);
    EXPECT_EQ(m.clicks, 2);
    // The number after the name counts from 0: pad 1 is listed as 0 and pad 2 as 1.
    EXPECT_EQ(m.check->l_gamepadNames, (std::vector<std::string>{"Pad One : 0", "Pad Two : 1"}));
    EXPECT_TRUE(m.events->sendNavigationEvents) << "navigation is on again";

    // The same bound button that clicked before now does nothing, because the selected object
    // carries a tag; the count stays at 2.
    m.menuButton->gameObject().tag = "btn_Other";
    m.padTap(1, 16);
    EXPECT_EQ(m.clicks, 2) << "only untagged buttons";
}

TEST(CheckForInputs, PWithNothingSelectedOpensThePauseMenuAndPausesTheRace) {
    PadMenu m;
    // The precondition for P here: with an ordinary button selected it would not open the menu.
    ASSERT_EQ(m.selected(), "(none)");
    m.tap(KeyCode::P);
    EXPECT_EQ(m.pages->CurrentPage, 0);
    EXPECT_EQ(m.selected(), "btn_Sound");
    EXPECT_EQ(m.module->submitButton, "Submit");
    EXPECT_TRUE(m.s.manager->b_Pause);
    // The pause must reach the cars as well as the race manager.
    EXPECT_TRUE(m.s.roster()[0]->b_Pause);
    // Opening the menu selected "btn_Sound", so this second P meets a selection and must not
    // toggle the pause back.
    m.tap(KeyCode::P);
    EXPECT_TRUE(m.s.manager->b_Pause) << "with the pause menu's button selected, P waits for Resume";
}

TEST(CheckForInputs, PlayerTwosPadPauseButtonOpensTheMenu) {
    PadMenu m;
    m.s.prefs().setString("PP_2_Pad_Pause", "Joystick2Button7");
    m.s.device.connectPad(1, "Pad One");
    m.s.device.connectPad(2, "Pad Two");
    m.check->updateInputs();
    // Button 7 is player 2's binding on pad 2; the same number on pad 1 must not count.
    m.padTap(1, 7);
    EXPECT_FALSE(m.s.manager->b_Pause) << "player 1 has no pause button bound";
    m.padTap(2, 7);
    EXPECT_TRUE(m.s.manager->b_Pause);
}

TEST(CheckForInputs, PWithThePauseButtonSelectedOpensTheMenu) {
    PadMenu touch;
    // This tag is the exception to the rule that a selected button keeps P from opening the menu.
    touch.menuButton->gameObject().tag = "btn_Pause";
    touch.events->setSelectedGameObject(&touch.menuButton->gameObject());
    touch.tap(KeyCode::P);
    EXPECT_EQ(touch.pages->CurrentPage, 0);
    EXPECT_TRUE(touch.s.manager->b_Pause);
}

// Online, the same key leads to page 15 instead of page 0, and the race manager's flag stays false
// while the page is open.
TEST(CheckForInputs, OnlineShowsTheOnlinePageWithoutPausing) {
    PadMenu m(kGameMode_OnlineMultiPlayer);
    m.tap(KeyCode::P);
    EXPECT_EQ(m.pages->CurrentPage, 15);
    EXPECT_EQ(m.selected(), "btn_ResumeOnline");
    EXPECT_EQ(m.module->submitButton, "Submit");
    EXPECT_FALSE(m.s.manager->b_Pause);
}

TEST(CheckForInputs, PauseKeyDoesNothingWhileTheResultsShowOrWhenOnlyOnePanelIsKnown) {
    // The first two fields say whether the component knows each panel, the third whether Result is
    // active, and the last whether P should open the menu.
    struct Case {
        bool resultSet, scoreSet, resultShown, opens;
    };
    // With both panels known, the visible Result decides. With one panel known, P does nothing
    // even though both are hidden. The tests above cover neither being known, where P works.
    for (Case c : {Case{true, true, true, false}, Case{true, true, false, true}, Case{true, false, false, false},
                   Case{false, true, false, false}}) {
        // A new scene for each case, so a pause from one cannot leak into the next.
        PadMenu m;
        GameObject& result = m.s.e.createObject("Result");
        GameObject& score = m.s.e.createObject("SaveYourScore");
        result.setActive(c.resultShown);
        // Kept hidden in all cases, so a refusal comes from Result or from the missing pointer.
        score.setActive(false);
        m.check->obj_Result = c.resultSet ? &result : nullptr;
        m.check->obj_SaveYourScore = c.scoreSet ? &score : nullptr;
        m.tap(KeyCode::P);
        EXPECT_EQ(m.s.manager->b_Pause, c.opens) << c.resultSet << c.scoreSet << c.resultShown;
    }
}

TEST(CheckForInputs, SaysSoWhenTheSceneHasNoEventSystem) {
    RaceScene s;
    // An object with the expected name but no EventSystem component, which the check must report
    // instead of failing.
    s.e.createObject("EventSystem");
    s.e.createObject("Check").addComponent<CheckForInputs>();
    s.frames(1);
    bool said = false;
    // Looks for the message's prefix in any captured line, so the rest of the wording is free to
    // change.
    for (const auto& line : s.e.log().captured()) said = said || line.rfind("Vexa Creator : ", 0) == 0;
    EXPECT_TRUE(said);
}

TEST(Vexa_ChangeButtonNavigation, ReplacesOneDirectionOnly) {
    RaceScene s;
    s.e.addModule(std::make_unique<UiSystem>(1280, 720));
    auto make = [&](const char* name) -> Button& { return s.e.createObject(name).addComponent<Button>(); };
    Button &a = make("A"), &up = make("Up"), &down = make("Down"), &right = make("Right"), &b = make("B");
    // Mode, wrap-around and three directions get values first, so a call that rebuilt the whole
    // navigation instead of changing one field would be noticed.
    a.navigation.mode = NavigationMode::Explicit;
    a.navigation.wrapAround = true;
    a.navigation.selectOnUp = &up;
    a.navigation.selectOnDown = &down;
    a.navigation.selectOnRight = &right;
    Vexa_ChangeButtonNavigation change;
    change.Vexa_NewButtonNavigation(&a, &b, "Left");
    EXPECT_EQ(a.navigation.selectOnLeft, &b);
    EXPECT_EQ(a.navigation.selectOnUp, &up);
    EXPECT_EQ(a.navigation.selectOnDown, &down);
    EXPECT_EQ(a.navigation.selectOnRight, &right);
    EXPECT_EQ(a.navigation.mode, NavigationMode::Explicit);
    EXPECT_TRUE(a.navigation.wrapAround);
    change.Vexa_NewButtonNavigation(&a, &b, "Down");
    EXPECT_EQ(a.navigation.selectOnDown, &b);
    // An unknown direction name must leave the navigation as it was.
    change.Vexa_NewButtonNavigation(&a, &up, "Sideways");
    EXPECT_EQ(a.navigation.selectOnLeft, &b);
    EXPECT_EQ(a.navigation.selectOnDown, &b);
}

} // namespace
} // namespace race_test
