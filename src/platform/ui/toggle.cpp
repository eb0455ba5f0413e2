/*
 * Keeps a toggle's state, its graphic and its group in step. Presses and code both end in
 * Toggle::set(), which may refuse the change, stores it, has the group switch the others off,
 * updates the graphic and last tells the listeners. A group knows only enabled toggles, as
 * onEnable() adds them and onDisable() removes them.
 */
#include "platform/ui/toggle.h"

#include <algorithm>

#include "platform/ui/image.h"
#include "platform/ui/selectable_fields.h"
#include "platform/ui/ui_event_traits.h"

namespace vexa {

void ToggleGroup::reflect(Fields<ToggleGroup>& f) { f("allowSwitchOff", &ToggleGroup::allowSwitchOff); }

void ToggleGroup::start() {
    // A group that must keep one on starts with its first toggle on when none is.
    if (!allowSwitchOff && !anyTogglesOn() && !toggles_.empty()) toggles_.front()->setIsOn(true);
}

void ToggleGroup::add(Toggle& t) {
    if (std::find(toggles_.begin(), toggles_.end(), &t) == toggles_.end()) toggles_.push_back(&t);
    // Two on in one group: the one that came later goes off.
    if (t.isOn)
        for (Toggle* other : toggles_)
            if (other != &t && other->isOn) {
                t.isOn = false;
                break;
            }
}

// The toggle keeps its isOn while it is out of the group; add() settles any clash when it comes
// back.
void ToggleGroup::remove(Toggle& t) { std::erase(toggles_, &t); }

void ToggleGroup::turnedOn(Toggle& t, bool notify) {
    // Walks a copy, because listeners run by set() may enable or disable toggles and so change
    // toggles_.
    for (Toggle* other : std::vector<Toggle*>(toggles_))
        if (other != &t && other->isOn) other->set(false, notify);
}

bool ToggleGroup::anyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->isOn; });
}

void Toggle::reflect(Fields<Toggle>& f) {
    reflectSelectable(f);
    f("isOn", &Toggle::isOn)("graphic", &Toggle::graphic)("group", &Toggle::group)(
        "onValueChanged", &Toggle::onValueChanged);
}

void Toggle::onEnable() {
    Selectable::onEnable();
    if (group) group->add(*this);
}

void Toggle::onDisable() {
    if (group) group->remove(*this);
    Selectable::onDisable();
}

void Toggle::set(bool on, bool notify) {
    // Setting the present value again runs no listeners.
    if (on == isOn) return;
    // The group's last toggle on stays on unless the group allows none.
    if (!on && group && !group->allowSwitchOff && isActiveAndEnabled()) {
        const auto& all = group->toggles();
        const bool othersOn = std::any_of(all.begin(), all.end(), [this](const Toggle* t) { return t != this && t->isOn; });
        if (!othersOn) return;
    }
    // Stored before turnedOn(), because the others check for another toggle on before they go off.
    // With A on, pressing B sets B, then A finds B on and goes off, so A's listeners hear false
    // before B's hear true.
    isOn = on;
    if (on && group) group->turnedOn(*this, notify);
    applyTransition();
    if (notify) onValueChanged.invoke(isOn);
}

void Toggle::press() {
    if (!isActiveAndEnabled() || !isInteractable()) return;
    set(!isOn, true);
}

void Toggle::applyTransition() {
    Selectable::applyTransition();
    if (graphic && graphic->enabled() != isOn) graphic->setEnabled(isOn);
}

} // namespace vexa
