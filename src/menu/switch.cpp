/*
 * A press flips the state at once, disables the button and starts a routine that moves the slider
 * over several frames, then swaps the handle's sprite and enables the button again. Blocking
 * presses keeps isOn steady while the routine runs.
 */
#include "menu/switch.h"

#include "platform/assets/field_traits.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/slider.h"

namespace vexa_game {

void Switch::reflect(vexa::Fields<Switch>& f) {
    f("switchHandle", &Switch::switchHandle)("switchOn", &Switch::switchOn)("switchOff", &Switch::switchOff)(
        "isOn", &Switch::isOn);
}

void Switch::start() {
    button_ = getComponent<vexa::Button>();
    if (button_) button_->onClick.addListener([this] { OnClickSwitchButton(); });
    if (transform().childCount() > 0) slider_ = transform().child(0)->gameObject().getComponent<vexa::Slider>();
}

void Switch::OnClickSwitchButton() {
    isOn = !isOn;
    if (button_) button_->setInteractable(false);
    startRoutine("slide", slide());
}

vexa::Routine Switch::slide() {
    const float target = isOn ? 1.f : 0.f;
    const std::string& sprite = isOn ? switchOn : switchOff;
    if (slider_)
        while (slider_->value != target) {
            // At 60 frames per second the step is about 0.17, so a slide from 0 to 1 takes about
            // six frames.
            const float step = 10 * time().smoothDeltaTime;
            const float before = slider_->value;
            slider_->setValue(before + (isOn ? step : -step));
            // A frame of zero length also leaves the value unchanged, so only a real step that
            // moved nothing ends the loop.
            if (step > 0 && slider_->value == before) break;  // a range without the target
            co_await vexa::nextFrame();
        }
    if (switchHandle) switchHandle->sprite = sprite;
    co_await vexa::endOfFrame();
    if (button_) button_->setInteractable(true);
}

} // namespace vexa_game
