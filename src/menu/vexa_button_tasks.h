#pragma once
// Pointer arrows beside a menu button: the button's own arrow shows while the pointer is over it
// or it is selected, and all three hide when it leaves or loses the selection.
#include "game_base.h"
#include "platform/ui/ui_event_handler.h"

namespace vexa_game {

class Vexa_ButtonTasks : public Component, public vexa::UiEventHandler {
public:
    static void reflect(vexa::Fields<Vexa_ButtonTasks>& f);

    GameObject* objArrow_01 = nullptr;
    GameObject* objArrow_02 = nullptr;
    GameObject* objArrow_03 = nullptr;
    int slotNumber = 0;  // 0, 1 or 2: which arrow belongs to this button

    void onPointerEnter(const vexa::PointerEventData&) override { showOwnArrow(); }
    void onPointerExit(const vexa::PointerEventData&) override { hideArrows(); }
    void onSelect() override { showOwnArrow(); }
    void onDeselect() override { hideArrows(); }

private:
    void showOwnArrow();
    void hideArrows();
};

} // namespace vexa_game
