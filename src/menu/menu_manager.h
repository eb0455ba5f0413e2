#pragma once
// A canvas's page switcher: one numbered page shown and usable at a time, the others hidden and
// inactive. A switch is immediate; a request made while one runs is dropped.
#include <vector>

#include "game_base.h"

namespace vexa {
class CanvasGroup;
}

namespace vexa_game {

class Menu_Manager : public Component {
public:
    static void reflect(vexa::Fields<Menu_Manager>& f);

    std::vector<vexa::CanvasGroup*> List_GroupCanvas;  // the pages, by number
    int CurrentPage = 0;
    bool b_Coutine = false;  // a switch is in progress

    void start() override;
    void GoToOtherPageWithHisNumber(int newCanvasNumber);
    void GoToOtherPage(vexa::CanvasGroup* newCanvas);
    // One switch from old to new, then one frame of waiting.
    vexa::Routine MoveToPosition(vexa::CanvasGroup* G_canvas_01, vexa::CanvasGroup* G_canvas_02);

private:
    vexa::CanvasGroup* page(int number) const;
    int indexOf(const vexa::CanvasGroup* p) const;  // -1 when not in the list
    void startSwitch(vexa::CanvasGroup* to);
};

} // namespace vexa_game
