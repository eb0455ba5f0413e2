// The UI toolkit's components, by the names scene files use.
#include "platform/assets/component_registry.h"
#include "platform/ui/button.h"
#include "platform/ui/event_system.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/rect_mask.h"

namespace vexa {

void RectMask::reflect(Fields<RectMask>&) {}

void registerUiComponents() {
    auto& r = ComponentRegistry::global();
    r.add<Selectable>("Selectable");
    r.add<Button>("Button");
    r.add<EventSystem>("EventSystem");
    r.add<StandaloneInputModule>("StandaloneInputModule");
    r.add<RectMask>("RectMask");
    r.add<VerticalLayoutGroup>("VerticalLayoutGroup");
    r.add<HorizontalLayoutGroup>("HorizontalLayoutGroup");
}

} // namespace vexa
