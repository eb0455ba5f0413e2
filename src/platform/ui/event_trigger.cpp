/*
 * Hangs lists of callbacks on a UI object's pointer and selection events. The handler overrides in
 * the header all pass through fire(), which walks the entries in list order and invokes those
 * whose eventID matches. Scene files fill the same list through reflect(), with the event kind
 * spelled as a name.
 */
#include "platform/ui/event_trigger.h"

#include <array>

#include "platform/assets/named_enum.h"
#include "platform/core/engine.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_event_traits.h"
#include "platform/ui/ui_system.h"

namespace vexa {

namespace {
// Order must match EventTriggerType, because write() uses the enum value as the index: PointerDown
// is 2 and gives the third name.
constexpr std::array<const char*, 10> kTriggerNames = {"PointerEnter", "PointerExit", "PointerDown", "PointerUp",
                                                        "PointerClick", "Drag", "Select", "Deselect", "Submit",
                                                        "Cancel"};
} // namespace

template <> struct FieldTraits<EventTriggerType> : NamedEnumTraits<EventTriggerType, kTriggerNames.size()> {
    static void read(EventTriggerType& v, const nlohmann::json& j, ReadContext& c, const std::string& p) {
        NamedEnumTraits::read(v, j, c, p, kTriggerNames);
    }
    static nlohmann::json write(const EventTriggerType& v) { return kTriggerNames[static_cast<size_t>(v)]; }
};

void EventTriggerEntry::reflect(Fields<EventTriggerEntry>& f) {
    f("eventID", &EventTriggerEntry::eventID)("callback", &EventTriggerEntry::callback);
}

void EventTrigger::reflect(Fields<EventTrigger>& f) { f("triggers", &EventTrigger::triggers); }

EventTriggerEntry& EventTrigger::addEntry(EventTriggerType type) {
    triggers.emplace_back().eventID = type;
    return triggers.back();
}

// The event system holds plain pointers to objects, such as the selected one, so it has to drop
// this one before the object goes.
void EventTrigger::onDestroy() {
    if (const UiSystem* ui = engine().findModule<UiSystem>())
        if (EventSystem* es = ui->eventSystem()) es->forget(gameObject());
}

void EventTrigger::fire(EventTriggerType type, const PointerEventData& e) const {
    // A handler may add entries; only those present when the event came are called.
    const size_t count = triggers.size();
    for (size_t i = 0; i < count && i < triggers.size(); ++i)
        if (triggers[i].eventID == type) triggers[i].callback.invoke(e);
}

} // namespace vexa
