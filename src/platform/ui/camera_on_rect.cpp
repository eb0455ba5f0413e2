/*
 * Late update turns the target's pixel rectangle into the camera's viewport and disables the
 * camera while there is no such rectangle.
 */
#include "platform/ui/camera_on_rect.h"

#include "platform/assets/field_traits.h"
#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/ui/ui_system.h"

namespace vexa {

void CameraOnRect::reflect(Fields<CameraOnRect>& f) { f("target", &CameraOnRect::target); }

void CameraOnRect::lateUpdate() {
    auto* camera = getComponent<Camera>();
    UiSystem* ui = uiSystemOf(*this);
    if (!camera || !ui) return;
    const auto rect = target && target->activeInHierarchy() ? ui->rectOf(*target) : std::nullopt;
    const bool shown = rect && rect->width > 0 && rect->height > 0;
    camera->setEnabled(shown);
    if (!shown) return;
    const float w = static_cast<float>(ui->screenWidth()), h = static_cast<float>(ui->screenHeight());
    // Pixels become fractions of the screen: x 320 and width 640 on a screen 1280 wide give 0.25
    // and 0.5.
    camera->rect = {rect->x / w, rect->y / h, rect->width / w, rect->height / h};
}

} // namespace vexa
