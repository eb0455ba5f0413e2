#pragma once
// A list of entries, each an event kind and the calls it sets off: a way to hang handlers on
// any UI object's pointer and selection events from a scene file or from code without writing a
// component for them. Entries added later (by code) keep the ones already there.
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/ui_event.h"
#include "platform/ui/ui_event_handler.h"

namespace vexa {

template <class T> class Fields;

// Files spell these by name ("PointerDown").
enum class EventTriggerType { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, Drag, Select,
                              Deselect, Submit, Cancel };

struct EventTriggerEntry {
    static void reflect(Fields<EventTriggerEntry>& f);
    EventTriggerType eventID = EventTriggerType::PointerClick;
    UiEvent<const PointerEventData&> callback;
};

class EventTrigger : public Component, public UiEventHandler {
public:
    static void reflect(Fields<EventTrigger>& f);
    std::vector<EventTriggerEntry> triggers;

    // A new entry of that kind; the reference holds until the next entry is added.
    EventTriggerEntry& addEntry(EventTriggerType type);

    void onDestroy() override;

    void onPointerEnter(const PointerEventData& e) override { fire(EventTriggerType::PointerEnter, e); }
    void onPointerExit(const PointerEventData& e) override { fire(EventTriggerType::PointerExit, e); }
    void onPointerDown(const PointerEventData& e) override { fire(EventTriggerType::PointerDown, e); }
    void onPointerUp(const PointerEventData& e) override { fire(EventTriggerType::PointerUp, e); }
    void onPointerClick(const PointerEventData& e) override { fire(EventTriggerType::PointerClick, e); }
    void onDrag(const PointerEventData& e) override { fire(EventTriggerType::Drag, e); }
    void onSelect() override { fire(EventTriggerType::Select, {}); }
    void onDeselect() override { fire(EventTriggerType::Deselect, {}); }
    void onSubmit() override { fire(EventTriggerType::Submit, {}); }
    void onCancel() override { fire(EventTriggerType::Cancel, {}); }

private:
    void fire(EventTriggerType type, const PointerEventData& e) const;
};

} // namespace vexa
