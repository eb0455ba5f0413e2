/*
 * Moves a canvas from one page to another by hiding the old group and then showing the new one.
 * Requests by number or by pointer both end in startSwitch, which updates CurrentPage and starts
 * the routine that changes the groups. CurrentPage is therefore the record of what to hide next.
 */
#include "menu/menu_manager.h"

#include <string>

#include "platform/assets/field_traits.h"
#include "platform/ui/image.h"

namespace vexa_game {

void Menu_Manager::reflect(vexa::Fields<Menu_Manager>& f) {
    f("List_GroupCanvas", &Menu_Manager::List_GroupCanvas)("CurrentPage", &Menu_Manager::CurrentPage)(
        "b_Coutine", &Menu_Manager::b_Coutine);
}

// The first active page in the list wins; with pages 2 and 5 active, CurrentPage becomes 2. With
// none active it stays 0.
void Menu_Manager::start() {
    CurrentPage = 0;
    for (size_t i = 0; i < List_GroupCanvas.size(); ++i)
        if (List_GroupCanvas[i] && List_GroupCanvas[i]->gameObject().activeSelf()) {
            CurrentPage = static_cast<int>(i);
            break;
        }
}

vexa::CanvasGroup* Menu_Manager::page(int number) const {
    if (number < 0 || number >= static_cast<int>(List_GroupCanvas.size())) return nullptr;
    return List_GroupCanvas[static_cast<size_t>(number)];
}

int Menu_Manager::indexOf(const vexa::CanvasGroup* p) const {
    for (size_t i = 0; i < List_GroupCanvas.size(); ++i)
        if (List_GroupCanvas[i] == p) return static_cast<int>(i);
    return -1;
}

void Menu_Manager::GoToOtherPageWithHisNumber(int newCanvasNumber) {
    if (b_Coutine) return;
    vexa::CanvasGroup* to = page(newCanvasNumber);
    if (!to) {
        // A page number the scene does not have: the page shown stays.
        warn("Menu_Manager on '" + gameObject().name + "': no page " + std::to_string(newCanvasNumber) + " (" +
              std::to_string(List_GroupCanvas.size()) + " pages)");
        return;
    }
    startSwitch(to);
}

void Menu_Manager::GoToOtherPage(vexa::CanvasGroup* newCanvas) {
    if (b_Coutine || !newCanvas) return;
    startSwitch(newCanvas);
}

// The old page has to be fetched before CurrentPage moves on. A canvas that is not in the list is
// still shown, but CurrentPage keeps its number.
void Menu_Manager::startSwitch(vexa::CanvasGroup* to) {
    vexa::CanvasGroup* from = page(CurrentPage);
    if (const int i = indexOf(to); i >= 0) CurrentPage = i;
    startRoutine("MoveToPosition", MoveToPosition(from, to));
}

vexa::Routine Menu_Manager::MoveToPosition(vexa::CanvasGroup* G_canvas_01, vexa::CanvasGroup* G_canvas_02) {
    b_Coutine = true;
    // Hiding comes first, so a switch from a page to itself ends with that page shown.
    if (G_canvas_01) {
        G_canvas_01->interactable = false;
        G_canvas_01->blocksRaycasts = false;
        G_canvas_01->alpha = 0;
        G_canvas_01->gameObject().setActive(false);
    }
    if (G_canvas_02) {
        G_canvas_02->gameObject().setActive(true);
        G_canvas_02->blocksRaycasts = true;
        G_canvas_02->alpha = 1;
        G_canvas_02->interactable = true;
    }
    // The flag is cleared before the wait, so only requests made during the changes above, such as
    // from code that setActive triggers, are dropped.
    b_Coutine = false;
    co_await vexa::nextFrame();
}

} // namespace vexa_game
