/*
 * Binds onClick after the shared selectable fields and invokes it only while the button is active,
 * enabled and interactable.
 */
#include "platform/ui/button.h"

#include "platform/ui/selectable_fields.h"
#include "platform/ui/ui_event_traits.h"

namespace vexa {

void Button::reflect(Fields<Button>& f) {
    reflectSelectable(f);
    f("onClick", &Button::onClick);
}

void Button::press() {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    onClick.invoke();
}

} // namespace vexa
