/*
 * Maps between a value in 0..1, the pointer and the handle's anchors for a bar whose handle fills
 * part of its track. Pointer and arrow input both end in setValue(), which clamps, redraws through
 * applyTransition() and then tells the listeners. The grip taken in onPointerDown() is kept for
 * the drags that follow, so the press has to come before the drag.
 */
#include "platform/ui/scrollbar.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable_fields.h"
#include "platform/ui/slider_direction_traits.h"
#include "platform/ui/ui_event_traits.h"
#include "platform/ui/ui_system.h"

namespace vexa {

void Scrollbar::reflect(Fields<Scrollbar>& f) {
    reflectSelectable(f);
    f("handleRect", &Scrollbar::handleRect)("direction", &Scrollbar::direction)("value", &Scrollbar::value)(
        "size", &Scrollbar::size)("numberOfSteps", &Scrollbar::numberOfSteps)(
        "onValueChanged", &Scrollbar::onValueChanged);
}

float Scrollbar::clamp(float v) const {
    if (!std::isfinite(v)) v = 0;
    v = std::clamp(v, 0.0f, 1.0f);
    // Snaps to evenly spaced stops, the two ends included: with 5 steps, 0.3 becomes 1.2, rounds
    // to 1 and gives 0.25. One step or fewer leaves the value free, which also avoids dividing by
    // zero.
    if (numberOfSteps > 1) v = std::round(v * static_cast<float>(numberOfSteps - 1)) / static_cast<float>(numberOfSteps - 1);
    return v;
}

void Scrollbar::setValue(float v, bool notify) {
    v = clamp(v);
    const bool changed = v != value;
    value = v;
    // The handle is moved before the listeners run, so they find the bar already showing the new
    // value.
    applyTransition();
    if (changed && notify) onValueChanged.invoke(value);
}

void Scrollbar::setFromPointer(Vector2 at, bool keepGrip) {
    const UiSystem* ui = uiSystemOf(*this);
    const Transform* area = handleRect ? handleRect->transform().parent() : nullptr;
    const auto r = ui ? ui->rectOf(area ? area->gameObject() : gameObject()) : std::nullopt;
    if (!r) return;
    const bool y = sliderAlongY(direction);
    const float span = y ? r->height : r->width;
    const float s = std::clamp(size, 0.0f, 1.0f);
    // A handle as long as its track has nowhere to go, and the division by 1 - s below would be by
    // zero.
    if (span <= 0 || s >= 1) return;
    float t = (y ? at.y - r->y : at.x - r->x) / span;
    if (sliderReversed(direction)) t = 1 - t;
    // The handle's start, keeping the point where it was taken under the pointer.
    const float start = t - (keepGrip ? grip_ : 0.5f) * s;
    // The handle's start travels only 1 - s of the track. With size 0.2 and a centred grip, a
    // pointer at 0.5 gives start 0.4 and value 0.4 / 0.8 = 0.5.
    setValue(start / (1 - s), true);
}

void Scrollbar::onPointerDown(const PointerEventData& e) {
    Selectable::onPointerDown(e);
    if (!isInteractable()) return;
    grip_ = 0.5f;
    const UiSystem* ui = uiSystemOf(*this);
    if (const auto h = handleRect && ui ? ui->rectOf(handleRect->gameObject()) : std::nullopt;
        h && h->contains(e.position)) {
        const bool y = sliderAlongY(direction);
        const float g = y ? (e.position.y - h->y) / h->height : (e.position.x - h->x) / h->width;
        // The grip is measured from the handle's start in the bar's own direction, to match the
        // flipped t in setFromPointer().
        grip_ = sliderReversed(direction) ? 1 - g : g;
        return; // taken by the handle: it moves only when dragged
    }
    setFromPointer(e.position, false);
}

void Scrollbar::onDrag(const PointerEventData& e) {
    if (isInteractable() && isPressed()) setFromPointer(e.position, true);
}

bool Scrollbar::onMove(MoveDirection d) {
    if (!isActiveAndEnabled() || !isInteractable()) return false;
    const bool horizontalMove = d == MoveDirection::Left || d == MoveDirection::Right;
    if (horizontalMove == sliderAlongY(direction)) return false;
    const bool towardsEnd = (d == MoveDirection::Right || d == MoveDirection::Up) != sliderReversed(direction);
    const float step = numberOfSteps > 1 ? 1.0f / static_cast<float>(numberOfSteps - 1) : 0.1f;
    setValue(value + (towardsEnd ? step : -step), true);
    return true;
}

void Scrollbar::applyTransition() {
    Selectable::applyTransition();
    value = clamp(value);
    if (!handleRect) return;
    const float s = std::clamp(size, 0.0f, 1.0f);
    // Value 0.25 with size 0.2 spans 0.2 to 0.4 of the track; reversed, the same handle spans 0.6
    // to 0.8.
    float lo = value * (1 - s), hi = lo + s;
    if (sliderReversed(direction)) std::tie(lo, hi) = std::pair(1 - hi, 1 - lo);
    const int axis = sliderAlongY(direction) ? 1 : 0;
    (axis ? handleRect->anchorMin.y : handleRect->anchorMin.x) = lo;
    (axis ? handleRect->anchorMax.y : handleRect->anchorMax.x) = hi;
}

} // namespace vexa
