// The UI toolkit's components, by the names scene files use.
#include "platform/assets/component_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/camera_on_rect.h"
#include "platform/ui/event_system.h"
#include "platform/ui/event_trigger.h"
#include "platform/ui/hint_action.h"
#include "platform/ui/hint_bar.h"
#include "platform/ui/input_field.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "platform/ui/ui_style.h"

namespace vexa {

// RectMask offers no fields to scene files.
void RectMask::reflect(Fields<RectMask>&) {}

// Ties each type to the string that stands for it in files, so changing a string breaks the scenes
// that use the old one. Derived widgets are listed beside Selectable, since each needs its own
// name. The UI dump also asks for a registered name when a widget, such as a Button, has no branch
// of its own there.
void registerUiComponents() {
    auto& r = ComponentRegistry::global();
    r.add<Selectable>("Selectable");
    r.add<Button>("Button");
    r.add<Toggle>("Toggle");
    r.add<ToggleGroup>("ToggleGroup");
    r.add<Slider>("Slider");
    r.add<InputField>("InputField");
    r.add<Scrollbar>("Scrollbar");
    r.add<ScrollRect>("ScrollRect");
    r.add<EventSystem>("EventSystem");
    r.add<StandaloneInputModule>("StandaloneInputModule");
    r.add<EventTrigger>("EventTrigger");
    r.add<RectMask>("RectMask");
    r.add<VerticalLayoutGroup>("VerticalLayoutGroup");
    r.add<HorizontalLayoutGroup>("HorizontalLayoutGroup");
    r.add<StyleRole>("StyleRole");
    r.add<CameraOnRect>("CameraOnRect");
    r.add<HintBar>("HintBar");
    r.add<HintAction>("HintAction");
    // UiStyle goes in through addAsset: it is registered as an asset, not as a component put on an
    // object.
    r.addAsset<UiStyle>("UiStyle");
}

} // namespace vexa
