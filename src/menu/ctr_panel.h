#pragma once
// A paged help panel: one child page at a time, moved with its buttons or the arrow keys, the
// page's object name as the title.
#include <vector>

#include "game_base.h"

namespace vexa {
class Text;
}

namespace vexa_game {

class CtrPanel : public Component {
public:
    static void reflect(vexa::Fields<CtrPanel>& f);

    int page = 0;
    std::vector<GameObject*> panels;  // the children of panelTransform, filled before the first frame
    vexa::Text* textTitle = nullptr;
    Transform* panelTransform = nullptr;
    bool isReady = false;

    void start() override;
    void update() override;
    void Click_Prev();
    void Click_Next();
    void SetTitle();

private:
    void show(int newPage);
};

} // namespace vexa_game
