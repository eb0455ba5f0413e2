#include "menu/menu_manager.h"

#include <string>

#include "platform/assets/field_traits.h"
#include "platform/ui/image.h"

namespace vexa_game {

void Menu_Manager::reflect(vexa::Fields<Menu_Manager>& f) {
    f("List_GroupCanvas", &Menu_Manager::List_GroupCanvas)("CurrentPage", &Menu_Manager::CurrentPage)(
        "b_Coutine", &Menu_Manager::b_Coutine);
}

void Menu_Manager::start() {
    CurrentPage = 0;
    for (size_t i = 0; i < List_GroupCanvas.size(); ++i)
        if (List_GroupCanvas[i] && List_GroupCanvas[i]->gameObject().activeSelf()) {
            CurrentPage = static_cast<int>(i);
            break;
        }
}

void Menu_Manager::GoToOtherPageWithHisNumber(int newCanvasNumber) {
    if (b_Coutine) return;
    if (newCanvasNumber < 0 || newCanvasNumber >= static_cast<int>(List_GroupCanvas.size()) ||
        !List_GroupCanvas[static_cast<size_t>(newCanvasNumber)]) {
        print("Menu_Manager on '" + gameObject().name + "': no page " + std::to_string(newCanvasNumber) + " (" +
              std::to_string(List_GroupCanvas.size()) + " pages)");
        return;
    }
    vexa::CanvasGroup* page = List_GroupCanvas[static_cast<size_t>(newCanvasNumber)];
    for (vexa::CanvasGroup* other : List_GroupCanvas)
        if (other && other != page) other->gameObject().setActive(false);
    page->gameObject().setActive(true);
    for (size_t i = 0; i < List_GroupCanvas.size(); ++i)
        if (List_GroupCanvas[i] == page) {
            CurrentPage = static_cast<int>(i);
            break;
        }
}

} // namespace vexa_game
