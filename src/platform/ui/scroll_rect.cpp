/*
 * Slides a content rectangle behind a viewport from one normalized position: x runs from 0 at the
 * left to 1 at the right, y from 0 at the bottom to 1 at the top. Dragging, the wheel, the
 * scrollbars and a newly selected widget all change that position. Each lateUpdate() reads the
 * bars, measures the layout, places the content and writes the bars back, in that order. Input
 * handlers convert distances with the range and unit scale left by the last measurement.
 */
#include "platform/ui/scroll_rect.h"

#include <algorithm>

#include "platform/assets/field_traits.h"
#include "platform/core/engine.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/ui_event_traits.h"
#include "platform/ui/ui_system.h"

namespace vexa {

void ScrollRect::reflect(Fields<ScrollRect>& f) {
    f("content", &ScrollRect::content)("viewport", &ScrollRect::viewport)("horizontal", &ScrollRect::horizontal)(
        "vertical", &ScrollRect::vertical)("horizontalScrollbar", &ScrollRect::horizontalScrollbar)(
        "verticalScrollbar", &ScrollRect::verticalScrollbar)("followSelection", &ScrollRect::followSelection)(
        "scrollSensitivity", &ScrollRect::scrollSensitivity)("onValueChanged", &ScrollRect::onValueChanged);
}

namespace {
// The root counts as inside itself.
bool isInside(const GameObject& o, const Transform& root) {
    for (const Transform* t = &o.transform(); t; t = t->parent())
        if (t == &root) return true;
    return false;
}
} // namespace

void ScrollRect::setNormalizedPosition(Vector2 p) {
    position_ = {std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)};
    place();
}

// Sizes from this frame's layout; a selected widget outside the viewport
// moves the position so that it shows.
void ScrollRect::measure() {
    const UiSystem* ui = uiSystemOf(*this);
    if (!ui || !content) return;
    const UiLayout layout = ui->layout();
    const UiNode* v = layout.find(viewport ? viewport->gameObject() : gameObject());
    const UiNode* c = layout.find(content->gameObject());
    if (!v || !c) return;
    // Rectangles are in pixels but anchored positions in reference pixels; unitScale converts
    // between them.
    units_ = c->unitScale;
    // How far the content can travel. A content of 900 pixels in a viewport of 300 at scale 1.5
    // gives (900 - 300) / 1.5 = 400; content that fits gives 0, which turns scrolling off on that
    // axis.
    range_ = {std::max(0.0f, (c->rect.width - v->rect.width) / units_.x),
              std::max(0.0f, (c->rect.height - v->rect.height) / units_.y)};
    shownPart_ = {c->rect.width > 0 ? std::min(1.0f, v->rect.width / c->rect.width) : 1,
                  c->rect.height > 0 ? std::min(1.0f, v->rect.height / c->rect.height) : 1};
    const EventSystem* es = ui->eventSystem();
    const GameObject* sel = es ? es->currentSelectedGameObject() : nullptr;
    // Each new selection is followed once, so the player can still scroll away from a widget that
    // stays selected.
    if (!followSelection || !sel || sel == shown_ || !isInside(*sel, content->transform())) return;
    shown_ = sel;
    const UiNode* s = layout.find(*sel);
    if (!s) return;
    // Pixels the content must move up (y) or left (x) to bring the widget inside.
    float dy = 0, dx = 0;
    if (s->rect.y < v->rect.y) dy = v->rect.y - s->rect.y;
    else if (s->rect.yMax() > v->rect.yMax()) dy = v->rect.yMax() - s->rect.yMax();
    if (s->rect.x < v->rect.x) dx = s->rect.x - v->rect.x;
    else if (s->rect.xMax() > v->rect.xMax()) dx = s->rect.xMax() - v->rect.xMax();
    // Moving the content up means going towards the bottom, hence the minus: 60 pixels at scale
    // 1.5 and range 400 lower the position by 0.1. The range check also prevents a division by
    // zero.
    if (vertical && range_.y > 0) position_.y -= dy / units_.y / range_.y;
    if (horizontal && range_.x > 0) position_.x += dx / units_.x / range_.x;
    position_ = {std::clamp(position_.x, 0.0f, 1.0f), std::clamp(position_.y, 0.0f, 1.0f)};
}

void ScrollRect::place() {
    if (!content) return;
    // The offset below counts from the parent's top edge, so anchors and pivot are forced there
    // whatever the scene set.
    content->anchorMin.y = content->anchorMax.y = 1;
    content->pivot.y = 1;
    // At 1 the content's top meets the parent's; at 0 it is raised by the whole range. With range
    // 400, position 0.75 gives 100. Unlike x, which is left alone when horizontal is off, y is
    // reset to 0 when vertical is off.
    content->anchoredPosition.y = vertical ? (1 - position_.y) * range_.y : 0;
    if (horizontal) {
        content->anchorMin.x = content->anchorMax.x = 0;
        content->pivot.x = 0;
        content->anchoredPosition.x = -position_.x * range_.x;
    }
}

void ScrollRect::lateUpdate() {
    const Vector2 before = position_;
    // The player moved a bar since it was last set from here.
    if (verticalScrollbar && barY_ >= 0 && verticalScrollbar->value != barY_) position_.y = verticalScrollbar->value;
    // This must come before the bars are written below, or the player's move would be overwritten.
    // While barX_ is negative the bar's value is ignored.
    if (horizontalScrollbar && barX_ >= 0 && horizontalScrollbar->value != barX_) position_.x = horizontalScrollbar->value;
    measure();
    place();
    if (verticalScrollbar) {
        // At least a twentieth, so that very long content still leaves a handle to grab.
        verticalScrollbar->size = std::max(shownPart_.y, 0.05f);
        verticalScrollbar->setValue(position_.y);
        // Reads back what the bar kept rather than position_.y. If the bar holds a slightly
        // different value, that difference must not look like a move by the player next frame.
        barY_ = verticalScrollbar->value;
    }
    if (horizontalScrollbar) {
        horizontalScrollbar->size = std::max(shownPart_.x, 0.05f);
        horizontalScrollbar->setValue(position_.x);
        barX_ = horizontalScrollbar->value;
    }
    if (position_.x != before.x || position_.y != before.y) onValueChanged.invoke(position_);
}

void ScrollRect::onBeginDrag(const PointerEventData& e) {
    // Measuring from the press rather than from where the drag was noticed keeps the content under
    // the pointer.
    dragFrom_ = e.pressPosition;
    dragStart_ = position_;
}

bool ScrollRect::onScroll(const PointerEventData& e) {
    const bool canY = vertical && range_.y > 0, canX = horizontal && range_.x > 0;
    // False reports that this view has nothing to scroll.
    if (!canY && !canX) return false;
    Vector2 p = position_;
    // Up shows what lies above; a view that only scrolls across takes the up wheel as "left".
    if (canY) p.y += e.scrollDelta.y * scrollSensitivity / range_.y;
    // A view that can scroll vertically uses only the sideways wheel here, so one up or down turn
    // doesn't move both axes.
    const float across = canY || e.scrollDelta.x != 0 ? e.scrollDelta.x : -e.scrollDelta.y;
    if (canX) p.x += across * scrollSensitivity / range_.x;
    setNormalizedPosition(p);
    return true;
}

// Works from the drag's start each time instead of adding steps, so clamping at an end loses
// nothing: when the pointer comes back, the content is again where it was for that pointer
// position.
void ScrollRect::onDrag(const PointerEventData& e) {
    const Vector2 moved = e.position - dragFrom_; // pixels
    Vector2 p = dragStart_;
    // Pixels become reference pixels, then a share of the range: 60 pixels at scale 1.5 and range
    // 400 change the position by 0.1. It goes down as the pointer goes up, since place() raises
    // the content for lower positions.
    if (vertical && range_.y > 0) p.y = dragStart_.y - moved.y / units_.y / range_.y;
    if (horizontal && range_.x > 0) p.x = dragStart_.x - moved.x / units_.x / range_.x;
    setNormalizedPosition(p);
}

} // namespace vexa
