#pragma once
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace vexa {

// A widget that does something when pressed: a click (mouse or finger up
// over it), or submit while it is selected. A disabled button takes neither.
class Button : public Selectable {
public:
    static void reflect(Fields<Button>& f);
    UiEvent<> onClick;

    // Presses it as the player would: runs onClick when it is interactable.
    void press();

    void onPointerClick(const PointerEventData&) override { press(); }
    void onSubmit() override { press(); }
};

} // namespace vexa
