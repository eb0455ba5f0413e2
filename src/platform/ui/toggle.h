#pragma once
#include <vector>

#include "platform/ui/selectable.h"
#include "platform/ui/ui_event.h"

namespace vexa {

class Toggle;

// Keeps at most one of its toggles on, and exactly one unless
// allowSwitchOff: pressing the toggle that is on then leaves it on.
class ToggleGroup : public Component {
public:
    static void reflect(Fields<ToggleGroup>& f);
    bool allowSwitchOff = false;

    void start() override;
    void add(Toggle& t);
    void remove(Toggle& t);
    // t went on: every other toggle of the group goes off (notified when `notify`).
    void turnedOn(Toggle& t, bool notify);
    bool anyTogglesOn() const;
    const std::vector<Toggle*>& toggles() const { return toggles_; }

private:
    std::vector<Toggle*> toggles_;
};

// An on/off widget; graphic (a check mark) shows while it is on.
//
// Who hears a change: the player's presses (click, finger, submit) run
// onValueChanged; setting isOn from code through setIsOn() does not, so code
// that mirrors a value onto the toggle never loops back into its own
// listeners. Code that wants the listeners calls setIsOnAndNotify().
class Toggle : public Selectable {
public:
    static void reflect(Fields<Toggle>& f);
    bool isOn = false;
    Image* graphic = nullptr;
    ToggleGroup* group = nullptr;
    UiEvent<bool> onValueChanged;

    void onEnable() override;
    void onDisable() override;

    void setIsOn(bool on) { set(on, false); }
    void setIsOnAndNotify(bool on) { set(on, true); }
    void press(); // as the player: flips it (within its group's rule)

    void onPointerClick(const PointerEventData&) override { press(); }
    void onSubmit() override { press(); }
    void applyTransition() override;

private:
    friend class ToggleGroup;
    void set(bool on, bool notify);
};

} // namespace vexa
