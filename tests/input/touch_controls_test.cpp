// Touch play: the touch canvas shows only in touch play, and leaving the input menu makes the
// cars read their bindings again.
#include <gtest/gtest.h>

#include "input/init_mobile_inputs.h"
#include "input/mobile_buttons.h"
#include "input/show_on_touch_screen.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"
#include "input/update_car_setting_in_ui.h"
#include "race/race_fixture.h"

namespace race_test {
namespace {

// Drives the touch input through whole race scenes with scripted fingers and checks what reaches
// the cars. The canvas and binding tests each build a plain RaceScene, while the button tests use
// TouchRace, which lays out three buttons and normally registers the first car with them. A finger
// put down at a pixel is handled when a frame runs, so each touch is followed by at least one
// frame before the car's flags are read. Those flags are the state that the buttons write and the
// tests inspect.
TEST(ShowOnTouchScreen, ShowsTheTouchCanvasOnlyInTouchPlay) {
    struct Case {
        bool mobileInventory, touchScreen, shown;
    };
    // Either flag alone is enough to show the canvas; only with both false is it expected to be
    // hidden.
    for (Case c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
        RaceScene s;
        s.input.setTouchScreen(c.touchScreen);
        auto inventory = std::make_shared<InventoryCar>();
        inventory->b_mobile = c.mobileInventory;
        // The object stays under construction until the inventory is assigned, so the component
        // has it once finishConstruction runs.
        GameObject& canvas = s.e.createObjectUnderConstruction("Canvas_MobileButtons", s.e.activeScene());
        canvas.addComponent<ShowOnTouchScreen>().inventoryItemCar = inventory;
        s.e.finishConstruction(canvas);
        s.frames(1);
        EXPECT_EQ(canvas.activeSelf(), c.shown) << c.mobileInventory << c.touchScreen;
        EXPECT_EQ(s.e.find("Canvas_MobileButtons") != nullptr, c.shown) << "the cars look for it by name";
    }
}

TEST(UpdateCarSettingInUI, CarsAlreadyInTheSceneUseTheNewKey) {
    RaceScene s;
    s.settings(kGameMode_Arcade, 1);
    s.inventorySlots({{"Car0"}, {"Car1"}});
    s.startPositions(2);
    s.build([](Game_Manager& m) { m.howManyCarsInRace = 2; });
    s.frames(1);
    // The bindings are written after the cars were built and had run a frame, so the new keys have
    // to come in through the menu's exit call. Players count from 1 and the roster from 0: player
    // 2's "J" is expected on roster()[1].
    s.prefs().setString(bindingKey(1, kDevice_Desktop, "Left"), "A");
    s.prefs().setString(bindingKey(2, kDevice_Desktop, "Left"), "J");
    auto& exit = s.e.createObject("InputMenu").addComponent<UpdateCarSettingInUI>();
    exit.updateAllCarInputsWhenExitInputMenu();
    EXPECT_EQ(s.roster()[0]->key_Left, vexa::KeyCode::A);
    EXPECT_EQ(s.roster()[1]->key_Left, vexa::KeyCode::J);
}

// A race with the touch canvas: accelerate at (1100, 100), left at (100, 100), respawn at
// (1100, 600), pixels from the bottom-left of a 1280x720 screen.
struct TouchRace {
    RaceScene s;
    // Must stay declared after s, because members are initialised in declaration order and this
    // one adds its module to s.e.
    UiSystem& ui = s.e.addModule(std::make_unique<UiSystem>(1280, 720));
    InitMobileInputs* inputs = nullptr;
    GameObject* canvas = nullptr;

    explicit TouchRace(bool registerCar = true) {
        // The clock captures this, so a TouchRace must stay where it was constructed; a copy or
        // move would leave the clock reading the old object.
        s.input.setClock([this] { return FrameStamp{s.e.time().frameCount, s.e.time().unscaledTime}; });
        s.settings(kGameMode_Arcade, 1);
        s.inventorySlots({{"Car0"}});
        s.startPositions(4);
        GameObject& es = s.e.createObject("EventSystem");
        es.addComponent<EventSystem>();
        es.addComponent<StandaloneInputModule>();
        canvas = &s.e.createObject("Canvas_MobileButtons");
        auto& c = canvas->addComponent<Canvas>();
        // With scaling off, a canvas unit is a screen pixel, so the button positions can be reused
        // as touch positions.
        c.scaleWithScreenSize = false;
        inputs = &canvas->addComponent<InitMobileInputs>();
        button("Accelerate", {1100, 100}).btn_Accelerate = true;
        button("Left", {100, 100}).btn_Left = true;
        button("Respawn", {1100, 600}).btn_Respawn = true;
        s.build();
        s.frames(1);
        // Registration needs a car in the roster, so it comes after build and the first frame.
        // Passing false leaves the buttons without a car until the test registers one.
        if (registerCar) inputs->F_InitMobileButtons(&car().gameObject());
    }
    MobileButtons& button(const std::string& name, Vector2 at) {
        GameObject& o = s.e.createObject(name);
        o.transform().setParent(&canvas->transform(), false);
        auto& rt = o.addComponent<RectTransform>();
        // Both anchors sit at the parent's bottom-left corner, which makes anchoredPosition an
        // offset from there, in line with the touch coordinates.
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.sizeDelta = {150, 150};
        rt.anchoredPosition = at;
        o.addComponent<Image>();
        auto& b = o.addComponent<MobileButtons>();
        b.grpInputs = inputs;
        return b;
    }
    CarController& car() { return *s.roster()[0]; }
};

TEST(MobileButtons, HoldingAccelerateKeepsTheAcceleratorPressedUntilTheFingerLifts) {
    TouchRace t;
    t.s.device.touchDown(0, {1100, 100});
    t.s.frames(1);
    EXPECT_TRUE(t.car().b_btn_Acce);
    t.s.frames(5);
    EXPECT_TRUE(t.car().b_btn_Acce) << "held";
    // A second finger steers while the first holds the accelerator.
    t.s.device.touchDown(1, {100, 100});
    t.s.frames(1);
    EXPECT_TRUE(t.car().b_btn_Left);
    EXPECT_TRUE(t.car().b_btn_Acce);
    // Lifting finger 0 has to clear only the accelerator: finger 1 still holds Left, so each
    // release must go to the button its own finger pressed.
    t.s.device.touchUp(0);
    t.s.frames(1);
    EXPECT_FALSE(t.car().b_btn_Acce);
    EXPECT_TRUE(t.car().b_btn_Left);
    t.s.device.touchUp(1);
    t.s.frames(1);
    EXPECT_FALSE(t.car().b_btn_Left);
}

TEST(MobileButtons, RespawnAsksOnceAndItsReleaseDoesNothing) {
    TouchRace t;
    t.car().b_CountdownActivate = false;  // racing
    t.s.device.touchDown(0, {1100, 600});
    t.s.frames(1);
    EXPECT_TRUE(t.car().b_RespawnMobile);
    t.car().b_RespawnMobile = false;  // as the car's step takes the request
    // The flag was cleared by hand just before, so if it were true after this frame, the release
    // itself would have asked for a second respawn.
    t.s.device.touchUp(0);
    t.s.frames(1);
    EXPECT_FALSE(t.car().b_RespawnMobile);
}

TEST(MobileButtons, TouchBeforeACarRegisteredDoesNothingAndTheNextTouchLooksAgain) {
    TouchRace t(false);
    t.s.device.touchDown(0, {1100, 100});
    t.s.frames(1);
    // The finger is lifted so that the later touchDown with the same id is a new press and not a
    // continued one.
    t.s.device.touchUp(0);
    t.s.frames(1);
    EXPECT_FALSE(t.car().b_btn_Acce);
    t.inputs->F_InitMobileButtons(&t.car().gameObject());
    t.s.device.touchDown(0, {1100, 100});
    t.s.frames(1);
    EXPECT_TRUE(t.car().b_btn_Acce);
}

} // namespace
} // namespace race_test
