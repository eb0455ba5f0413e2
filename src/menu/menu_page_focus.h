#pragma once
// Keeps a menu canvas usable without a mouse: the page shown always has a selected widget (the
// one last selected there when the player comes back to it, else its primary action when it
// names one, else its first widget), and cancel (Escape, a pad's B, the right
// mouse button) presses the page's back button, so every page goes one page back the way its
// Back button does.
#include <map>
#include <string>
#include <vector>

#include "game_base.h"
#include "state/scene_names.h"

namespace vexa {
class EventSystem;
class Selectable;
}

namespace vexa_game {

class Menu_Manager;

class MenuPageFocus : public Component {
public:
    static void reflect(vexa::Fields<MenuPageFocus>& f);

    Menu_Manager* menuManager = nullptr;
    vexa::Ref<vexa::EventSystem> eventSystem;
    std::vector<std::string> backButtonNames = {std::string(kObject_btn_Back)};  // object names a page's back button may have
    std::vector<std::string> primaryButtonNames;  // object names of a page's primary action, selected when it opens

    void start() override;
    void lateUpdate() override;
    void onDestroy() override;

    GameObject* currentPage() const;
    // Presses the shown page's back button; false when it has none that can be pressed.
    bool back();

private:
    // The widget to select on `page`: the one last selected there while it still can be, else
    // its primary action, else the first that can be pressed.
    vexa::Selectable* focusFor(GameObject& page) const;
    int cancelListener_ = 0;
    std::map<const GameObject*, const GameObject*> lastSelected_;  // per page; compared, never followed
};

} // namespace vexa_game
