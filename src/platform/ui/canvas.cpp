/*
 * Adds or removes the canvas at the UI system, if one is found.
 */
#include "platform/ui/canvas.h"

#include "platform/ui/ui_system.h"

namespace vexa {

void Canvas::onEnable() {
    if (UiSystem* ui = uiSystemOf(*this)) ui->add(*this);
}

void Canvas::onDisable() {
    if (UiSystem* ui = uiSystemOf(*this)) ui->remove(*this);
}

} // namespace vexa
