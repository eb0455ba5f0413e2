/*
 * Turns pointer positions and arrow moves into a value within a range, and the value into anchors
 * for the fill and the handle. Both kinds of input go through setValue(), which clamps, redraws
 * and then notifies if the value changed. Since `value` can also be written directly, the code
 * clamps it again wherever it is read for display or stepping.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable_fields.h"
#include "platform/ui/slider_direction_traits.h"
#include "platform/ui/ui_event_traits.h"
#include "platform/ui/ui_system.h"

namespace vexa {

void Slider::reflect(Fields<Slider>& f) {
    reflectSelectable(f);
    f("fillRect", &Slider::fillRect)("handleRect", &Slider::handleRect)("direction", &Slider::direction)(
        "minValue", &Slider::minValue)("maxValue", &Slider::maxValue)("wholeNumbers", &Slider::wholeNumbers)(
        "value", &Slider::value)("onValueChanged", &Slider::onValueChanged);
}

float Slider::clamp(float v) const {
    // The limits are sorted because std::clamp needs lo <= hi, while minValue may be set above
    // maxValue. A value that is not finite becomes the lower one.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    if (!std::isfinite(v)) v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v, bool notify) {
    v = clamp(v);
    const bool changed = v != value;
    value = v;
    applyTransition();
    if (changed && notify) onValueChanged.invoke(value);
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero, so it shows as the start.
    if (maxValue == minValue) return 0;
    // With a range of 10 to 20, 12.5 gives 0.25. With the limits swapped, both differences turn
    // negative and 12.5 gives 0.75, so the start is still minValue.
    return std::clamp((clamp(value) - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t, bool notify) { setValue(minValue + (maxValue - minValue) * t, notify); }


void Slider::setFromPointer(Vector2 at) {
    const UiSystem* ui = uiSystemOf(*this);
    if (!ui) return;
    // The handle moves within its parent; without one, within the fill's parent or the slider itself.
    const RectTransform* area = handleRect ? handleRect : fillRect;
    const Transform* parent = area ? area->transform().parent() : nullptr;
    const auto r = ui->rectOf(parent ? parent->gameObject() : gameObject());
    if (!r) return;
    const bool y = sliderAlongY(direction);
    const float span = y ? r->height : r->width;
    if (span <= 0) return;
    float t = ((y ? at.y - r->y : at.x - r->x)) / span;
    if (sliderReversed(direction)) t = 1 - t;
    // Clamped so that a drag past either end of the track holds the value at that end.
    setNormalizedValue(std::clamp(t, 0.0f, 1.0f), true);
}

void Slider::onPointerDown(const PointerEventData& e) {
    Selectable::onPointerDown(e);
    if (isInteractable()) setFromPointer(e.position);
}

void Slider::onDrag(const PointerEventData& e) {
    if (isInteractable() && isPressed()) setFromPointer(e.position);
}

bool Slider::onMove(MoveDirection d) {
    if (!isActiveAndEnabled() || !isInteractable()) return false;
    const bool horizontalMove = d == MoveDirection::Left || d == MoveDirection::Right;
    if (horizontalMove == sliderAlongY(direction)) return false; // across the slider: navigate
    // An explicit neighbour that can take the selection wins over stepping, so the arrow leaves
    // the slider even along its own axis.
    if (navigation.mode == NavigationMode::Explicit && findSelectable(d)) return false;
    // Right and Up lead to the end unless the direction is reversed; the comparison flips the
    // result for those.
    const bool towardsEnd = (d == MoveDirection::Right || d == MoveDirection::Up) != sliderReversed(direction);
    const float step = wholeNumbers ? 1.0f : (maxValue - minValue) * 0.1f;
    setValue(clamp(value) + (towardsEnd ? step : -step), true);
    // The move counts as used even at the end of the range, where the value stays the same.
    return true;
}

void Slider::applyTransition() {
    Selectable::applyTransition();
    value = clamp(value);
    // The anchors are fractions of the parent. At t = 0.25 the fill spans 0 to 0.25 with the
    // handle at 0.25; reversed, the fill spans 0.75 to 1 and the handle sits at 0.75.
    const float t = normalizedValue();
    const int axis = sliderAlongY(direction) ? 1 : 0;
    const auto set = [axis](Vector2& v, float x) { (axis ? v.y : v.x) = x; };
    if (fillRect) {
        set(fillRect->anchorMin, sliderReversed(direction) ? 1 - t : 0);
        set(fillRect->anchorMax, sliderReversed(direction) ? 1 : t);
    }
    if (handleRect) {
        const float at = sliderReversed(direction) ? 1 - t : t;
        set(handleRect->anchorMin, at);
        set(handleRect->anchorMax, at);
    }
}

} // namespace vexa
