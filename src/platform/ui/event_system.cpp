/*
 * Turns mouse, touch and axis input into calls on UiEventHandler components and keeps the selected
 * object. process() first drops objects gone from the layout, then handles mouse, touches and
 * navigation. pointers_ has an entry per pointer, the mouse under -1 and fingers under their own
 * ids, which carries hover, press and drag from one call to the next. Pointer hits go to the
 * nearest object upward with a handler; navigation goes to selected_, which moves change through
 * setSelectedGameObject.
 */
#include "platform/ui/event_system.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/assets/field_traits.h"
#include "platform/core/engine.h"
#include "platform/input/input_service.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_event_traits.h"
#include "platform/ui/ui_system.h"

namespace vexa {

void StandaloneInputModule::reflect(Fields<StandaloneInputModule>& f) {
    f("horizontalAxis", &StandaloneInputModule::horizontalAxis)("verticalAxis", &StandaloneInputModule::verticalAxis)(
        "submitButton", &StandaloneInputModule::submitButton)("cancelButton", &StandaloneInputModule::cancelButton)(
        "repeatDelay", &StandaloneInputModule::repeatDelay)("repeatInterval", &StandaloneInputModule::repeatInterval)(
        "moveDeadZone", &StandaloneInputModule::moveDeadZone);
}

void EventSystem::reflect(Fields<EventSystem>& f) {
    f("firstSelectedGameObject", &EventSystem::firstSelectedGameObject)(
        "sendNavigationEvents", &EventSystem::sendNavigationEvents)("highlightColor", &EventSystem::highlightColor)(
        "highlightContrastColor", &EventSystem::highlightContrastColor)(
        "highlightWidth", &EventSystem::highlightWidth)("highlightScale", &EventSystem::highlightScale)(
        "highlightPulsePeriod", &EventSystem::highlightPulsePeriod)("onCancel", &EventSystem::onCancel);
}

// The list is a copy made at the call, so a handler that adds a component while events are being
// sent does not disturb the walk.
std::vector<UiEventHandler*> uiHandlersOf(const GameObject& object) {
    std::vector<UiEventHandler*> out;
    for (const auto& c : object.components())
        if (!c->isDestroyed() && c->enabled())
            if (auto* h = dynamic_cast<UiEventHandler*>(c.get())) out.push_back(h);
    return out;
}

// Starts at the object itself and climbs its parents, so a press on a label without handlers
// reaches the button around it.
GameObject* uiHandlerTarget(GameObject* object) {
    for (Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
        if (!uiHandlersOf(t->gameObject()).empty()) return &t->gameObject();
    return nullptr;
}

namespace {
template <class Fn> void send(GameObject* target, Fn fn) {
    if (!target) return;
    for (UiEventHandler* h : uiHandlersOf(*target)) fn(*h);
}

// The nearest object at or above `from` with a handler for which `takes` holds.
template <class Fn> GameObject* nearestTaker(GameObject* from, Fn takes) {
    for (Transform* t = from ? &from->transform() : nullptr; t; t = t->parent())
        for (UiEventHandler* h : uiHandlersOf(t->gameObject()))
            if (takes(*h)) return &t->gameObject();
    return nullptr;
}

// Pixels a pressed pointer may move under a drag taker and still click.
constexpr float kClickSlop = 10;
} // namespace

void EventSystem::onEnable() {
    if (UiSystem* ui = uiSystemOf(*this)) ui->add(*this);
}

void EventSystem::onDisable() {
    if (UiSystem* ui = uiSystemOf(*this)) ui->remove(*this);
}

void EventSystem::start() {
    if (firstSelectedGameObject && !selected_) setSelectedGameObject(firstSelectedGameObject);
}

StandaloneInputModule* EventSystem::inputModule() const { return getComponent<StandaloneInputModule>(); }

// selected_ changes before the events go out, so handlers on both objects already see the new
// selection. While they run, selecting_ turns away nested calls: an onDeselect that selects
// something else has no effect.
void EventSystem::setSelectedGameObject(GameObject* object) {
    if (selecting_ || object == selected_) return;
    selecting_ = true;
    GameObject* old = selected_;
    selected_ = object;
    send(old, [](UiEventHandler& h) { h.onDeselect(); });
    send(object, [](UiEventHandler& h) { h.onSelect(); });
    selecting_ = false;
}

// Clears selection, hover and press without sending the object onDeselect, onPointerExit or
// onPointerUp.
void EventSystem::forget(const GameObject& object) {
    if (selected_ == &object) selected_ = nullptr;
    if (firstSelectedGameObject == &object) firstSelectedGameObject = nullptr;
    for (auto& [id, p] : pointers_) {
        if (p.hovered == &object) p.hovered = nullptr;
        if (p.pressed == &object) p.pressed = p.data.pointerPress = nullptr;
    }
}

// True over a UI object that was hit even if nothing there has a handler; an id with no entry
// gives false.
bool EventSystem::isPointerOverGameObject(int pointerId) const {
    const auto it = pointers_.find(pointerId);
    return it != pointers_.end() && it->second.overTarget;
}

void EventSystem::process(const LayoutSource& layout) {
    // Comes first because the later steps send events through the stored hover and press pointers.
    dropMissing(layout);
    const InputService* input = engine().findModule<InputService>();
    if (!input) return;
    processMouse(layout, *input);
    processTouches(layout, *input);
    if (sendNavigationEvents) processNavigation(*input);
    else heldWhileOff_ = heldDirection(*input);
}

const StandaloneInputModule& EventSystem::moduleOrDefaults() const {
    static const StandaloneInputModule defaults;
    const StandaloneInputModule* m = inputModule();
    return m ? *m : defaults;
}

// The stronger axis wins and a tie goes to the horizontal one: with a dead zone of 0.5, x 0.3 and
// y 0.9 give Up, x -0.8 and y 0.8 give Left. Callers must test for -1, no direction, before
// casting to MoveDirection.
int EventSystem::heldDirection(const InputService& input) const {
    const StandaloneInputModule& m = moduleOrDefaults();
    const float x = input.getAxisRaw(m.horizontalAxis), y = input.getAxisRaw(m.verticalAxis);
    if (std::fabs(x) >= std::fabs(y) && std::fabs(x) >= m.moveDeadZone)
        return static_cast<int>(x < 0 ? MoveDirection::Left : MoveDirection::Right);
    if (std::fabs(y) >= m.moveDeadZone) return static_cast<int>(y > 0 ? MoveDirection::Up : MoveDirection::Down);
    return -1;
}

// Objects that left the UI (switched off or destroyed) lose hover and press
// without events: they are compared, never touched.
void EventSystem::dropMissing(const LayoutSource& layout) {
    const auto present = [&](GameObject* o) { return o && layout().find(*o); };
    for (auto& [id, p] : pointers_) {
        if (!present(p.hovered)) p.hovered = nullptr;
        if (!present(p.pressed)) p.pressed = p.data.pointerPress = nullptr;
        if (!present(p.dragger)) p.dragger = nullptr;
    }
}

// Exit reaches the old object before enter reaches the new one. The pressed object keeps getting
// onDrag after the pointer has left it, and gets it once when it is also the dragger.
void EventSystem::pointerMoved(Pointer& p, GameObject* target, bool touch) {
    p.data.isTouch = touch;
    if (target != p.hovered) {
        send(p.hovered, [&](UiEventHandler& h) { h.onPointerExit(p.data); });
        p.hovered = target;
        send(p.hovered, [&](UiEventHandler& h) { h.onPointerEnter(p.data); });
    }
    if (p.pressed) send(p.pressed, [&](UiEventHandler& h) { h.onDrag(p.data); });
    if (p.dragger && p.dragger != p.pressed) send(p.dragger, [&](UiEventHandler& h) { h.onDrag(p.data); });
}

void EventSystem::pointerPressed(Pointer& p, GameObject* target) {
    p.data.pressPosition = p.data.position;
    p.pressed = p.data.pointerPress = target;
    send(target, [&](UiEventHandler& h) { h.onPointerDown(p.data); });
    // The drag taker can be the pressed object itself or a view further up, such as a list around
    // a row.
    p.dragger = nearestTaker(target, [](const UiEventHandler& h) { return h.takesDrag(); });
    send(p.dragger, [&](UiEventHandler& h) {
        if (h.takesDrag()) h.onBeginDrag(p.data);
    });
}

// A cancelled touch passes click as false, so its pressed object gets onPointerUp alone.
void EventSystem::pointerReleased(Pointer& p, GameObject* target, bool click) {
    GameObject* pressed = p.pressed;
    send(pressed, [&](UiEventHandler& h) { h.onPointerUp(p.data); });
    // A press that dragged the view under it is no click on the row it began on.
    const Vector2 moved = p.data.position - p.data.pressPosition;
    // A move of (6, 8) pixels measures 10 and still clicks; (8, 8) measures about 11.3 and does
    // not. Distance is ignored when the pressed object is its own dragger or there is no dragger.
    const bool dragged = p.dragger && p.dragger != pressed && std::hypot(moved.x, moved.y) > kClickSlop;
    if (click && !dragged && pressed && pressed == target)
        send(pressed, [&](UiEventHandler& h) { h.onPointerClick(p.data); });
    p.pressed = p.data.pointerPress = nullptr;
    p.dragger = nullptr;
}

namespace {
GameObject* hitAt(const UiLayout& layout, Vector2 at) {
    const std::vector<UiHit> hits = raycastUi(layout, at);
    return hits.empty() ? nullptr : hits.front().object;
}

GameObject* targetAt(const UiLayout& layout, Vector2 at, bool& overTarget) {
    const std::vector<UiHit> hits = raycastUi(layout, at);
    overTarget = !hits.empty();
    return hits.empty() ? nullptr : uiHandlerTarget(hits.front().object);
}
} // namespace

void EventSystem::processMouse(const LayoutSource& layout, const InputService& input) {
    const Vector2 at = input.mousePosition();
    const bool down = input.getKeyDown(KeyCode::Mouse0), up = input.getKeyUp(KeyCode::Mouse0);
    const bool moved = mouseSampled_ && (at.x != lastMouse_.x || at.y != lastMouse_.y);
    mouseSampled_ = true;
    lastMouse_ = at;
    // A mouse that never moved or pressed stands nowhere: no hover at its first reading.
    const Vector2 wheel = input.mouseScrollDelta();
    if (moved || down || input.getKeyDown(KeyCode::Mouse1) || wheel.x != 0 || wheel.y != 0) mouseLive_ = true;
    if (!mouseLive_) return;
    Pointer& p = pointers_[-1];
    p.data.pointerId = -1;
    p.data.position = at;
    GameObject* target = targetAt(layout(), at, p.overTarget);
    // Hover is updated first, so onPointerEnter precedes onPointerDown, and on release the pressed
    // object gets a last onDrag at the final position.
    if (moved || down || up) pointerMoved(p, target, false);
    if (down) pointerPressed(p, target);
    if (up) pointerReleased(p, target, true);
    if (wheel.x != 0 || wheel.y != 0) {
        p.data.scrollDelta = wheel;
        GameObject* over = hitAt(layout(), at);
        // The test itself delivers the scroll: handlers on the way up get onScroll until one
        // returns true.
        nearestTaker(over, [&](UiEventHandler& h) { return h.onScroll(p.data); });
    }
    // Unlike the cancel button in processNavigation, this also works while the selected object
    // captures the keyboard.
    if (input.getKeyDown(KeyCode::Mouse1) && sendNavigationEvents) {
        send(selected_, [](UiEventHandler& h) { h.onCancel(); });
        onCancel.invoke();
    }
}

void EventSystem::processTouches(const LayoutSource& layout, const InputService& input) {
    // Negative ids count as seen, so the cleanup at the end keeps the mouse's entry.
    for (auto& [id, p] : pointers_) p.seen = id < 0;
    for (const Touch& t : input.touches()) {
        Pointer& p = pointers_[t.fingerId];
        p.seen = true;
        p.data.pointerId = t.fingerId;
        p.data.position = t.position;
        p.data.isTouch = true;
        GameObject* target = targetAt(layout(), t.position, p.overTarget);
        if (t.phase == TouchPhase::Began) {
            pointerMoved(p, target, true);
            pointerPressed(p, target);
        } else if (t.phase == TouchPhase::Moved) {
            pointerMoved(p, target, true);
        } else if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            // Release clears the press first, so the move to nothing after it sends onPointerExit
            // but no onDrag.
            pointerReleased(p, target, t.phase == TouchPhase::Ended);
            pointerMoved(p, nullptr, true); // a lifted finger hovers over nothing
            p.overTarget = false;
        }
    }
    // Fingers the service no longer reports are gone.
    std::erase_if(pointers_, [](const auto& e) { return !e.second.seen; });
}

void EventSystem::processNavigation(const InputService& input) {
    const StandaloneInputModule* m = &moduleOrDefaults();
    if (selected_)
        for (UiEventHandler* h : uiHandlersOf(*selected_))
            if (h->capturesKeyboard()) {
                // Leaving here skips submit and cancel as well as moves. The reset makes a
                // direction still held when capture ends count as a new press.
                lastDirection_ = -1;
                return;
            }
    const int dir = heldDirection(input);
    const double now = engine().time().unscaledTime;
    if (heldWhileOff_ >= 0) {
        // The direction held while navigation was off (a key or stick that answered something
        // else) moves nothing until it is let go.
        if (dir == heldWhileOff_) {
            // Recorded as already pressed, with a repeat time that never comes; a different
            // direction still moves at once.
            lastDirection_ = dir;
            nextRepeat_ = std::numeric_limits<double>::infinity();
        }
        heldWhileOff_ = -1;
    }
    if (dir < 0) {
        lastDirection_ = -1;
    } else if (dir != lastDirection_) {
        lastDirection_ = dir;
        nextRepeat_ = now + m->repeatDelay;
        move(static_cast<MoveDirection>(dir));
    } else if (now >= nextRepeat_ - 1e-6) {
        // Repeats keep to their schedule, but a late call does not cause a burst. With an interval
        // of 0.1 and a repeat due at 1.0, a call at 1.02 sets the next to 1.1, while one at 1.5
        // sets it to 1.55 instead of the long past 1.1.
        nextRepeat_ = std::max(nextRepeat_ + m->repeatInterval, now + m->repeatInterval * 0.5);
        move(static_cast<MoveDirection>(dir));
    }
    // Runs after the move, so a submit in the same call goes to the newly selected object.
    if (input.getButtonDown(m->submitButton)) send(selected_, [](UiEventHandler& h) { h.onSubmit(); });
    if (input.getButtonDown(m->cancelButton)) {
        send(selected_, [](UiEventHandler& h) { h.onCancel(); });
        onCancel.invoke();
    }
}

void EventSystem::move(MoveDirection direction) {
    Selectable* current = selected_ ? selected_->getComponent<Selectable>() : nullptr;
    const UiSystem* ui = uiSystemOf(*this);
    // A selected widget that is switched off or has no rectangle in the layout cannot be a
    // starting point; this press then only picks a selection.
    const bool usable = current && current->isActiveAndEnabled() && ui && ui->rectOf(current->gameObject());
    if (!usable) {
        // Nothing to move from: the first widget to hand takes the selection.
        if (firstSelectedGameObject && firstSelectedGameObject->activeInHierarchy()) {
            setSelectedGameObject(firstSelectedGameObject);
        } else if (ui) {
            for (Selectable* s : ui->selectables())
                if (s->isInteractable() && ui->rectOf(s->gameObject())) {
                    setSelectedGameObject(&s->gameObject());
                    break;
                }
        }
        return;
    }
    // A handler that returns true from onMove has used the direction itself, so no neighbour is
    // looked up.
    for (UiEventHandler* h : uiHandlersOf(*selected_))
        if (h->onMove(direction)) return;
    // With no neighbour that way, the selection stays where it is.
    if (Selectable* next = current->findSelectable(direction)) setSelectedGameObject(&next->gameObject());
}

} // namespace vexa
