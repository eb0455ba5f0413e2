#pragma once
#include <string>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/ui/ui_event_handler.h"

namespace vexa {

template <class T> class Fields;
class EventSystem;
class Image;
class Selectable;

enum class SelectionState { Normal, Highlighted, Pressed, Selected, Disabled };
enum class SelectableTransition { None, ColorTint, SpriteSwap };
enum class NavigationMode { None, Horizontal, Vertical, Automatic, Explicit };

// Scene files name these by their names ("ColorTint", "Explicit"); see selectable_fields.h.

// Where the selection goes from a widget. Automatic (and Horizontal or
// Vertical, limited to their axis) picks the nearest interactable widget in
// the pressed direction; Explicit uses the four targets. With wrapAround a
// move that finds nothing goes to the farthest widget the other way (the
// other end of a row or column).
struct Navigation {
    static void reflect(Fields<Navigation>& f);
    NavigationMode mode = NavigationMode::Automatic;
    bool wrapAround = false;
    Selectable* selectOnUp = nullptr;
    Selectable* selectOnDown = nullptr;
    Selectable* selectOnLeft = nullptr;
    Selectable* selectOnRight = nullptr;
};

// Tints of the target graphic per state, multiplied with its own colour.
struct ColorBlock {
    static void reflect(Fields<ColorBlock>& f);
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
};

// Sprites shown instead of the target graphic's own per state ("": its own).
struct SpriteState {
    static void reflect(Fields<SpriteState>& f);
    std::string highlightedSprite;
    std::string pressedSprite;
    std::string selectedSprite;
    std::string disabledSprite;
};

// The base of every widget the player can select and press. It reacts to
// the pointer (hover highlights and selects, a press shows pressed) and to
// the event system's selection, and shows its state on targetGraphic.
// Disabled (not interactable, or under a canvas group that is not) takes no
// pointer, submit or move events and cannot be selected by navigation.
class Selectable : public Component, public UiEventHandler {
public:
    static void reflect(Fields<Selectable>& f);
    bool interactable = true;
    SelectableTransition transition = SelectableTransition::ColorTint;
    Image* targetGraphic = nullptr; // found on the object itself when not set
    ColorBlock colors;
    SpriteState spriteState;
    Navigation navigation;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // Interactable and no canvas group above says otherwise.
    bool isInteractable() const;
    void setInteractable(bool on) { interactable = on; }
    bool isSelected() const;     // the event system's selection
    bool isPressed() const { return pressedBy_ != kNoPointer; }
    bool isHovered() const { return hovered_ > 0; }
    SelectionState currentState() const;
    // Makes this the event system's selection (nothing without one).
    void select();

    // The widget the selection goes to from here, or nullptr.
    Selectable* findSelectable(MoveDirection direction) const;

    // Shows the current state on the target graphic (the UI system calls it
    // every frame); widgets add what shows their value.
    virtual void applyTransition();

    void onPointerEnter(const PointerEventData&) override;
    void onPointerExit(const PointerEventData&) override;
    void onPointerDown(const PointerEventData&) override;
    void onPointerUp(const PointerEventData&) override;

protected:
    EventSystem* eventSystem() const;

private:
    static constexpr int kNoPointer = -1000;
    int pressedBy_ = kNoPointer;
    int hovered_ = 0; // pointers over it
};

} // namespace vexa
