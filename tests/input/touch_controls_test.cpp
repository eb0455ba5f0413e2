// Touch play: the touch canvas shows only in touch play, and leaving the input menu makes the
// cars read their bindings again.
#include <gtest/gtest.h>

#include "input/show_on_touch_screen.h"
#include "input/update_car_setting_in_ui.h"
#include "race/race_fixture.h"

namespace race_test {
namespace {

TEST(ShowOnTouchScreen, ShowsTheTouchCanvasOnlyInTouchPlay) {
    struct Case {
        bool mobileInventory, touchScreen, shown;
    };
    for (Case c : {Case{false, false, false}, Case{true, false, true}, Case{false, true, true}}) {
        RaceScene s;
        s.input.setTouchScreen(c.touchScreen);
        auto inventory = std::make_shared<InventoryCar>();
        inventory->b_mobile = c.mobileInventory;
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
    s.prefs().setString(bindingKey(1, kDevice_Desktop, "Left"), "A");
    s.prefs().setString(bindingKey(2, kDevice_Desktop, "Left"), "J");
    auto& exit = s.e.createObject("InputMenu").addComponent<UpdateCarSettingInUI>();
    exit.updateAllCarInputsWhenExitInputMenu();
    EXPECT_EQ(s.roster()[0]->key_Left, vexa::KeyCode::A);
    EXPECT_EQ(s.roster()[1]->key_Left, vexa::KeyCode::J);
}

} // namespace
} // namespace race_test
