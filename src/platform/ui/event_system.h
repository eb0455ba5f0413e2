#pragma once
// The event system: one per scene, on the object the game names for it. It
// keeps the selected object, turns the arrows, a pad's stick and d-pad,
// Return and Escape (through its StandaloneInputModule's channel names) into
// move, submit and cancel for the selection, and turns the mouse and every
// finger into pointer events for what lies under them. The UI system runs
// it once a frame after the late updates; the most recently enabled one is
// the current one.
//
// Pointer events go to the nearest object at or above the topmost raycast
// target under the pointer that has a UiEventHandler component; canvas
// groups that do not block raycasts let the pointer through. The mouse
// hovering over a selectable selects it, and its left button presses; a
// finger presses without selecting. Touches never arrive as mouse clicks
// (the SDL device keeps them apart), and each finger is its own pointer.
#include <functional>
#include <map>
#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/ui/ui_event.h"
#include "platform/ui/ui_event_handler.h"

namespace vexa {

template <class T> class Fields;
class InputService;
struct UiLayout;

// Which channels move, submit and cancel, and how a held direction repeats.
class StandaloneInputModule : public Component {
public:
    static void reflect(Fields<StandaloneInputModule>& f);
    std::string horizontalAxis = "Horizontal";
    std::string verticalAxis = "Vertical";
    std::string submitButton = "Submit";
    std::string cancelButton = "Cancel";
    float repeatDelay = 0.4f;     // s held before a direction repeats
    float repeatInterval = 0.12f; // s between repeats
    float moveDeadZone = 0.5f;    // axis deflection that counts as a press
};

class EventSystem : public Component {
public:
    static void reflect(Fields<EventSystem>& f);
    GameObject* firstSelectedGameObject = nullptr; // selected when the system starts
    bool sendNavigationEvents = true;              // off: arrows, submit and cancel are ignored
    // How the selected widget is marked: an outline (reference pixels) that
    // pulses slowly, and a slight scale-up.
    Color highlightColor{1.0f, 0.353f, 0.122f, 1};
    // The outline on a widget coloured like highlightColor (an orange button), which would hide it.
    Color highlightContrastColor{0.957f, 0.969f, 0.984f, 1};
    float highlightWidth = 4;
    float highlightScale = 1.04f;
    float highlightPulsePeriod = 1.6f; // s
    UiEvent<> onCancel; // cancel pressed (Escape, B, right mouse button), after the selection's own handlers

    void onEnable() override;
    void onDisable() override;
    void start() override;

    GameObject* currentSelectedGameObject() const { return selected_; }
    // Deselect events go to the old selection, then select events to the new one.
    void setSelectedGameObject(GameObject* object);
    void setNavigationEnabled(bool on) { sendNavigationEvents = on; }
    StandaloneInputModule* inputModule() const; // on the same object; nullptr when absent
    // Forgets an object that is going away (Selectable and EventTrigger call it).
    void forget(const GameObject& object);

    // Whether a pointer (see PointerEventData) is over a raycast target this frame.
    bool isPointerOverGameObject(int pointerId = -1) const;
    // One frame of events (the UI system calls it). The layout is asked for only when a
    // pointer needs it, and at most once: a frame without pointers lays nothing out.
    void process(const std::function<const UiLayout&()>& layout);

private:
    struct Pointer {
        PointerEventData data;
        GameObject* hovered = nullptr;
        GameObject* pressed = nullptr;
        GameObject* dragger = nullptr; // follows the drag of this press (a scroll view)
        bool overTarget = false;
        bool seen = false; // still reported this frame
    };
    using LayoutSource = std::function<const UiLayout&()>;
    void processMouse(const LayoutSource& layout, const InputService& input);
    void processTouches(const LayoutSource& layout, const InputService& input);
    void pointerMoved(Pointer& p, GameObject* target, bool touch);
    void pointerPressed(Pointer& p, GameObject* target);
    void pointerReleased(Pointer& p, GameObject* target, bool click);
    void processNavigation(const InputService& input);
    const StandaloneInputModule& moduleOrDefaults() const;
    int heldDirection(const InputService& input) const; // a MoveDirection, or -1
    void move(MoveDirection direction);
    void dropMissing(const LayoutSource& layout);

    GameObject* selected_ = nullptr;
    bool selecting_ = false;
    std::map<int, Pointer> pointers_;
    bool mouseLive_ = false; // the mouse has moved or pressed since the start
    bool mouseSampled_ = false;
    Vector2 lastMouse_;
    int lastDirection_ = -1;
    double nextRepeat_ = 0;
    int heldWhileOff_ = -1; // the direction held in the last frame navigation was off
};

// The object's components that take UI events.
std::vector<UiEventHandler*> uiHandlersOf(const GameObject& object);
// The nearest object at or above `object` with such a component; nullptr when none.
GameObject* uiHandlerTarget(GameObject* object);

} // namespace vexa
