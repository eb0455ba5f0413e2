#pragma once
// A canvas's page switcher: shows one numbered page at a time. This is the immediate switch
// the race scene needs; the animated switch routine comes with the menus.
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
};

} // namespace vexa_game
