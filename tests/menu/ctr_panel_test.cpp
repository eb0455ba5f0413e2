// The paged help panel: arrows and buttons move one page, never past either end, and the title is
// the page's name.
#include <gtest/gtest.h>

#include "menu/ctr_panel.h"
#include "platform/core/engine.h"
#include "platform/input/input_service.h"
#include "platform/input/script_input_device.h"
#include "platform/ui/text.h"

namespace vexa_game::test {
namespace {

// Builds a help panel with a title child and three page objects, then steps it through its public
// buttons and through scripted key presses. Page number, title text and the pages' active flags
// are checked side by side, because one step has to move all of them together.
TEST(CtrPanel, PagesBetweenItsEndsWithButtonsAndArrows) {
    vexa::Engine e;
    auto& input = e.addModule(std::make_unique<vexa::InputService>());
    auto& keys = input.emplaceDevice<vexa::ScriptedInputDevice>();
    GameObject& panel = e.createObject("Help");
    GameObject& title = e.createObject("Title");
    title.transform().setParent(&panel.transform(), false);
    auto& text = title.addComponent<vexa::Text>();
    GameObject& pages = e.createObject("Pages");
    pages.transform().setParent(&panel.transform(), false);
    for (const char* name : {"Steering", "Nitro", "Respawn"}) {
        GameObject& p = e.createObject(name);
        p.transform().setParent(&pages.transform(), false);
        p.setActive(std::string(name) == "Steering");
    }
    auto& help = panel.addComponent<CtrPanel>();
    // Only the parent of the pages is handed over. The test never assigns the title text or fills
    // the panels list, so the component has to find both itself.
    help.panelTransform = &pages.transform();
    e.runFrames(1);
    ASSERT_EQ(help.panels.size(), 3u);
    EXPECT_EQ(text.text, "Steering");

    help.Click_Prev();
    EXPECT_EQ(help.page, 0) << "nothing before the first page";
    // Press and release each get a frame of their own, so a tap counts as one step and the key is
    // up again before the next one.
    auto tap = [&](vexa::KeyCode k) {
        keys.press(k);
        e.runFrames(1);
        keys.release(k);
        e.runFrames(1);
    };
    tap(vexa::KeyCode::RightArrow);
    EXPECT_EQ(help.page, 1);
    EXPECT_EQ(text.text, "Nitro");
    EXPECT_FALSE(help.panels[0]->activeSelf());
    EXPECT_TRUE(help.panels[1]->activeSelf());
    // From page 1 the first call reaches page 2 and the second has to leave it there.
    help.Click_Next();
    help.Click_Next();
    EXPECT_EQ(help.page, 2) << "nothing after the last page";
    EXPECT_EQ(text.text, "Respawn");
    tap(vexa::KeyCode::LeftArrow);
    EXPECT_EQ(help.page, 1);
    EXPECT_FALSE(help.panels[2]->activeSelf());
}

} // namespace
} // namespace vexa_game::test
