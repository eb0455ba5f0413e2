/*
 * Keeps the press, hover and selection state that widgets share, shows it on a graphic, and finds
 * the neighbour that a directional move leads to. Pointer events change the press and hover state
 * here, while the selection itself is held by the event system and asked for when needed.
 * applyTransition() reads all of it through currentState(), so the handlers need not redraw. A
 * widget is registered with the UI system while enabled, and findSelectable() searches that same
 * list.
 */
#include "platform/ui/selectable.h"

#include <array>
#include <cmath>
#include <limits>

#include "platform/ui/selectable_fields.h"
#include "platform/assets/named_enum.h"
#include "platform/core/engine.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/ui_system.h"

namespace vexa {

// write() indexes these two tables with the enum's value, so their order must follow the
// declarations of SelectableTransition and NavigationMode.
constexpr std::array<const char*, 3> kTransitionNames = {"None", "ColorTint", "SpriteSwap"};
constexpr std::array<const char*, 5> kNavigationNames = {"None", "Horizontal", "Vertical", "Automatic", "Explicit"};

void FieldTraits<SelectableTransition>::read(SelectableTransition& v, const nlohmann::json& j, ReadContext& c,
                                             const std::string& p) {
    NamedEnumTraits<SelectableTransition, 3>::read(v, j, c, p, kTransitionNames);
}
nlohmann::json FieldTraits<SelectableTransition>::write(const SelectableTransition& v) {
    return kTransitionNames[static_cast<size_t>(v)];
}

void FieldTraits<NavigationMode>::read(NavigationMode& v, const nlohmann::json& j, ReadContext& c,
                                       const std::string& p) {
    NamedEnumTraits<NavigationMode, 5>::read(v, j, c, p, kNavigationNames);
}
nlohmann::json FieldTraits<NavigationMode>::write(const NavigationMode& v) {
    return kNavigationNames[static_cast<size_t>(v)];
}

void Navigation::reflect(Fields<Navigation>& f) {
    f("mode", &Navigation::mode)("wrapAround", &Navigation::wrapAround)("selectOnUp", &Navigation::selectOnUp)(
        "selectOnDown", &Navigation::selectOnDown)("selectOnLeft", &Navigation::selectOnLeft)(
        "selectOnRight", &Navigation::selectOnRight);
}

void ColorBlock::reflect(Fields<ColorBlock>& f) {
    f("normalColor", &ColorBlock::normalColor)("highlightedColor", &ColorBlock::highlightedColor)(
        "pressedColor", &ColorBlock::pressedColor)("selectedColor", &ColorBlock::selectedColor)(
        "disabledColor", &ColorBlock::disabledColor);
}

void SpriteState::reflect(Fields<SpriteState>& f) {
    f("highlightedSprite", &SpriteState::highlightedSprite)("pressedSprite", &SpriteState::pressedSprite)(
        "selectedSprite", &SpriteState::selectedSprite)("disabledSprite", &SpriteState::disabledSprite);
}

void Selectable::reflect(Fields<Selectable>& f) { reflectSelectable(f); }

void Selectable::awake() {
    if (!targetGraphic) targetGraphic = getComponent<Image>();
}

void Selectable::onEnable() {
    if (UiSystem* ui = uiSystemOf(*this)) ui->add(*this);
}

void Selectable::onDisable() {
    // Cleared before the transition is applied, so a widget disabled in the middle of a press
    // neither shows pressed now nor comes back pressed when enabled again.
    pressedBy_ = kNoPointer;
    hovered_ = 0;
    if (UiSystem* ui = uiSystemOf(*this)) ui->remove(*this);
    applyTransition();
}

void Selectable::onDestroy() {
    // The event system refers to the object by itself, so it has to drop it before the object is
    // gone.
    if (EventSystem* es = eventSystem()) es->forget(gameObject());
}

EventSystem* Selectable::eventSystem() const {
    const UiSystem* ui = uiSystemOf(*this);
    return ui ? ui->eventSystem() : nullptr;
}

bool Selectable::isInteractable() const {
    if (!interactable) return false;
    // Walks from the widget's own object up to the root. One enabled group that is not
    // interactable blocks everything below it, whatever the groups in between say; a disabled
    // group is passed over.
    for (const Transform* t = &transform(); t; t = t->parent())
        if (const CanvasGroup* g = t->gameObject().getComponent<CanvasGroup>(); g && g->enabled() && !g->interactable)
            return false;
    return true;
}

bool Selectable::isSelected() const {
    const EventSystem* es = eventSystem();
    return es && es->currentSelectedGameObject() == &gameObject();
}

SelectionState Selectable::currentState() const {
    // The order sets which state wins when several hold: a pressed widget that is also selected
    // shows Pressed, and a selected one under the pointer shows Selected rather than Highlighted.
    if (!isInteractable()) return SelectionState::Disabled;
    if (isPressed()) return SelectionState::Pressed;
    if (isSelected()) return SelectionState::Selected;
    if (isHovered()) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Selectable::select() {
    if (EventSystem* es = eventSystem()) es->setSelectedGameObject(&gameObject());
}

void Selectable::applyTransition() {
    if (!targetGraphic) return;
    const SelectionState state = isActiveAndEnabled() ? currentState() : SelectionState::Normal;
    if (transition == SelectableTransition::ColorTint) {
        // Indexed by SelectionState, so the entries here and in the sprite table below must stay
        // in that enum's order.
        const Color* tints[] = {&colors.normalColor, &colors.highlightedColor, &colors.pressedColor,
                                &colors.selectedColor, &colors.disabledColor};
        targetGraphic->tint = *tints[static_cast<int>(state)];
    } else if (transition == SelectableTransition::SpriteSwap) {
        const std::string none;
        const std::string* sprites[] = {&none, &spriteState.highlightedSprite, &spriteState.pressedSprite,
                                        &spriteState.selectedSprite, &spriteState.disabledSprite};
        targetGraphic->overrideSprite = *sprites[static_cast<int>(state)];
    }
}

void Selectable::onPointerEnter(const PointerEventData& e) {
    // A count rather than a flag, because several pointers can be over the widget at once and it
    // stays hovered until the last one leaves.
    ++hovered_;
    // A mouse hover selects; a finger presses without selecting.
    if (!e.isTouch && isInteractable()) select();
}

void Selectable::onPointerExit(const PointerEventData&) {
    // onDisable() sets the count to zero, so an exit that comes after it must not take the count
    // below zero.
    if (hovered_ > 0) --hovered_;
}

void Selectable::onPointerDown(const PointerEventData& e) {
    if (!isInteractable()) return;
    // The first pointer down owns the press. A second finger neither takes it over nor ends it,
    // since onPointerUp() compares the id.
    if (pressedBy_ == kNoPointer) pressedBy_ = e.pointerId;
    if (!e.isTouch) select();
}

void Selectable::onPointerUp(const PointerEventData& e) {
    if (pressedBy_ == e.pointerId) pressedBy_ = kNoPointer;
}

namespace {

Vector2 directionVector(MoveDirection d) {
    switch (d) {
    case MoveDirection::Left: return {-1, 0};
    case MoveDirection::Right: return {1, 0};
    case MoveDirection::Up: return {0, 1};
    case MoveDirection::Down: break;
    }
    return {0, -1};
}

bool allowed(NavigationMode mode, MoveDirection d) {
    const bool horizontal = d == MoveDirection::Left || d == MoveDirection::Right;
    switch (mode) {
    case NavigationMode::Horizontal: return horizontal;
    case NavigationMode::Vertical: return !horizontal;
    case NavigationMode::Automatic: return true;
    // None never moves. Explicit also lands here, but findSelectable() has dealt with it before
    // asking.
    default: return false;
    }
}

// The point of the rectangle's edge that faces the direction.
Vector2 edgePoint(const UiRect& r, Vector2 dir) {
    // Goes from the centre by half the size along the direction: for a 100 by 40 rectangle centred
    // on (0, 0), Right gives (50, 0) and Up gives (0, 20).
    const Vector2 c = r.center();
    return {c.x + dir.x * r.width / 2, c.y + dir.y * r.height / 2};
}

} // namespace

Selectable* Selectable::findSelectable(MoveDirection direction) const {
    // Explicit navigation does not fall back to the search: an unset, inactive or disabled target
    // means no move, and wrapAround is not looked at.
    if (navigation.mode == NavigationMode::Explicit) {
        // Indexed by the direction's value, so the order has to be that of MoveDirection.
        Selectable* targets[] = {navigation.selectOnLeft, navigation.selectOnRight, navigation.selectOnUp,
                                 navigation.selectOnDown};
        Selectable* t = targets[static_cast<int>(direction)];
        return t && t->isActiveAndEnabled() && t->isInteractable() ? t : nullptr;
    }
    if (!allowed(navigation.mode, direction)) return nullptr;
    const UiSystem* ui = uiSystemOf(*this);
    if (!ui) return nullptr;
    const UiLayout layout = ui->layout();
    const UiNode* self = layout.find(gameObject());
    if (!self) return nullptr;
    const Vector2 dir = directionVector(direction);
    const Vector2 from = edgePoint(self->rect, dir);
    Selectable* best = nullptr;
    float bestScore = 0;
    Selectable* farthest = nullptr; // for wrapping: the farthest the other way, nearest the axis
    float farthestScore = std::numeric_limits<float>::lowest();
    for (Selectable* s : ui->selectables()) {
        // A widget with mode None is left out as a target as well as a starting point, though an
        // Explicit link can still lead to it.
        if (s == this || s->navigation.mode == NavigationMode::None || !s->isInteractable()) continue;
        const UiNode* n = layout.find(s->gameObject());
        if (!n) continue;
        // Measured from this widget's facing edge to the other's centre, so a centre that lies
        // behind that edge does not count as ahead.
        const Vector2 to = n->rect.center() - from;
        const float along = to.x * dir.x + to.y * dir.y;
        if (along > 0) {
            // Nearer and straighter ahead wins: the projection over the squared distance.
            const float score = along / (to.x * to.x + to.y * to.y);
            // Moving right, a centre at (100, 0) scores 0.01, while (200, 0) and (100, 100) both
            // score 0.005. A tie keeps the one found first.
            if (score > bestScore) bestScore = score, best = s;
        } else if (navigation.wrapAround) {
            // Wrapping measures from centre to centre, and each unit off the axis costs as much as
            // four units of distance. A widget 300 back on the axis scores 300 and beats one 400
            // back but 50 aside, which scores 200; this keeps the wrap within the row or column.
            const Vector2 c = n->rect.center() - self->rect.center();
            const float back = -(c.x * dir.x + c.y * dir.y);
            const float aside = std::fabs(c.x * dir.y - c.y * dir.x);
            const float score = back - 4 * aside;
            if (back > 0 && score > farthestScore) farthestScore = score, farthest = s;
        }
    }
    // The wrap target counts only when nothing lies ahead; without wrapAround it is still null
    // here.
    return best ? best : farthest;
}

} // namespace vexa
