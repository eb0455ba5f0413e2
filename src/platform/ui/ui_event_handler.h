#pragma once
// What the event system tells UI components: pointer, selection and
// navigation events. A component receives them by deriving from
// UiEventHandler next to Component and overriding what it needs.
#include "platform/core/vector.h"

namespace vexa {

class GameObject;

enum class MoveDirection { Left, Right, Up, Down };

// One pointer: the mouse (pointerId -1, and -2 for its right button) or a
// finger (its fingerId, from 0). Positions are pixels from the bottom-left.
struct PointerEventData {
    int pointerId = -1;
    Vector2 position;
    Vector2 pressPosition;
    bool isTouch = false;
    Vector2 scrollDelta;                // mouse wheel steps, for onScroll
    GameObject* pointerPress = nullptr; // what the pointer went down on, while it is down
};

class UiEventHandler {
public:
    virtual ~UiEventHandler() = default;
    virtual void onPointerEnter(const PointerEventData&) {}
    virtual void onPointerExit(const PointerEventData&) {}
    virtual void onPointerDown(const PointerEventData&) {}
    virtual void onPointerUp(const PointerEventData&) {}
    virtual void onPointerClick(const PointerEventData&) {} // up over the object it went down on
    virtual void onDrag(const PointerEventData&) {}         // each frame a pressed pointer moves
    // A press on this object or on one inside it starts a drag that this handler follows: the
    // nearest such handler at or above what was pressed gets onBeginDrag at the press and onDrag
    // as the pointer moves (a scroll view under its rows).
    virtual bool takesDrag() const { return false; }
    virtual void onBeginDrag(const PointerEventData&) {}
    // The mouse wheel over this object or one inside it; true when used (the nearest taker wins).
    virtual bool onScroll(const PointerEventData&) { return false; }
    virtual void onSelect() {}
    virtual void onDeselect() {}
    virtual void onSubmit() {}
    // True when the component used the move (a slider's value); the event
    // system then does not move the selection.
    virtual bool onMove(MoveDirection) { return false; }
    virtual void onCancel() {}
    // True while the component takes the keyboard itself (an input field
    // being edited): the event system then sends no move, submit or cancel.
    virtual bool capturesKeyboard() const { return false; }
};

} // namespace vexa
