// The pointer arrows beside a menu button follow the pointer and the keyboard selection.
#include <gtest/gtest.h>

#include "menu/menu_rig.h"
#include "menu/vexa_button_tasks.h"

namespace vexa_game::test {
namespace {

TEST(Vexa_ButtonTasks, ShowsItsOwnArrowWhileHoveredOrSelected) {
    struct Case {
        int slot;
        const char* shown;  // arrows 1 2 3 after enter or select
    };
    for (const Case c : {Case{0, "100"}, Case{1, "010"}, Case{2, "001"}, Case{3, "111"}, Case{-1, "111"}}) {
        MenuRig r;
        GameObject* arrows[] = {&r.object("A1"), &r.object("A2"), &r.object("A3")};
        auto& tasks = r.object("Button").addComponent<Vexa_ButtonTasks>();
        tasks.objArrow_01 = arrows[0];
        tasks.objArrow_02 = arrows[1];
        tasks.objArrow_03 = arrows[2];
        tasks.slotNumber = c.slot;
        auto flags = [&] {
            std::string s;
            for (GameObject* a : arrows) s += a->activeSelf() ? '1' : '0';
            return s;
        };
        const bool acts = c.slot >= 0 && c.slot <= 2;  // other slots leave the arrows as they are
        tasks.onPointerEnter({});
        EXPECT_EQ(flags(), c.shown) << c.slot;
        tasks.onPointerExit({});
        EXPECT_EQ(flags(), acts ? "000" : "111") << c.slot;
        tasks.onSelect();
        EXPECT_EQ(flags(), c.shown) << c.slot;
        tasks.onDeselect();
        EXPECT_EQ(flags(), acts ? "000" : "111") << c.slot;
    }
}

} // namespace
} // namespace vexa_game::test
