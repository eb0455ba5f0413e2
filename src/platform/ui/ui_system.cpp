/*
 * Keeps lists of the live UI components and runs their work once a frame, in lateFrame: layout
 * groups first, then the event system, then the widgets' transitions. Layouts are not stored;
 * layout() computes a new one on each call, and the rectangle and raycast queries build on it.
 * Until attach has supplied the engine, layouts are empty and lateFrame does nothing.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <optional>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/layout_group.h"
#include "platform/ui/selectable.h"
#include "platform/ui/text.h"

namespace vexa {

namespace {
// Either part is enough: an object whose Image is disabled or opts out can still be hit through
// its Text.
bool isRaycastTarget(const GameObject& o) {
    const Image* image = o.getComponent<Image>();
    if (image && image->enabled() && image->raycastTarget) return true;
    const Text* text = o.getComponent<Text>();
    return text && text->enabled() && text->raycastTarget;
}
} // namespace

// Sizes are held to at least 1, here and in setScreenSize, so the layout never gets a zero or
// negative screen.
UiSystem::UiSystem(int screenWidth, int screenHeight)
    : width_(std::max(screenWidth, 1)), height_(std::max(screenHeight, 1)) {}

void UiSystem::attach(Engine& engine) {
    engine_ = &engine;
    actions_.setLog(&engine.log());
    // The engine's own action: pages and popups shown and hidden from a file.
    actions_.add("", "SetActive", [](GameObject& o, const UiCallArgs& a) { o.setActive(a.asBool()); });
    // Picks up canvases that exist before the module is attached. One that is already listed is
    // not doubled, because add goes through addOnce.
    for (Canvas* c : engine.findObjectsOfType<Canvas>())
        if (c->enabled()) add(*c);
}

namespace {
// Adding an item again moves it to the end of the list instead of listing it twice.
template <class T> void addOnce(std::vector<T*>& list, T& item) {
    std::erase(list, &item);
    list.push_back(&item);
}

int depthOf(const Component& c) {
    int d = 0;
    for (const Transform* t = c.transform().parent(); t; t = t->parent()) ++d;
    return d;
}
} // namespace

void UiSystem::add(EventSystem& e) { addOnce(eventSystems_, e); }
void UiSystem::remove(EventSystem& e) { std::erase(eventSystems_, &e); }
void UiSystem::add(Selectable& s) { addOnce(selectables_, s); }
void UiSystem::remove(Selectable& s) { std::erase(selectables_, &s); }
void UiSystem::add(LayoutGroup& g) { addOnce(layoutGroups_, g); }
void UiSystem::remove(LayoutGroup& g) { std::erase(layoutGroups_, &g); }
void UiSystem::add(Canvas& c) { addOnce(canvases_, c); }
void UiSystem::remove(Canvas& c) { std::erase(canvases_, &c); }

void UiSystem::applyLayoutGroups() {
    if (layoutGroups_.empty()) return;
    // Deepest first, so a group that fits its content is sized before its parent stacks it.
    std::vector<std::pair<int, LayoutGroup*>> order;
    // Depth is stored negated, so ascending order puts a group three levels down (-3) before one
    // at the root (0). The stable sort keeps groups of equal depth in the order they were added.
    order.reserve(layoutGroups_.size());
    for (LayoutGroup* g : layoutGroups_)
        if (g->isActiveAndEnabled()) order.emplace_back(-depthOf(*g), g);
    std::stable_sort(order.begin(), order.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [depth, g] : order) g->arrange();
}

// Groups are arranged before the event system may ask for a layout, so pointer tests see this
// frame's positions. Transitions come last and so follow whatever the handlers changed.
void UiSystem::lateFrame() {
    if (!engine_) return;
    applyLayoutGroups();
    if (EventSystem* es = eventSystem(); es && es->isActiveAndEnabled()) {
        // Laid out on first need: a frame with no pointer (every headless run) lays out nothing.
        std::optional<UiLayout> made;
        es->process([&]() -> const UiLayout& {
            // Further requests within the same process call get this same layout, even if a
            // handler has moved something in between. It is declared outside the callback so that
            // the returned reference stays valid until process returns.
            if (!made) made = layout();
            return *made;
        });
    }
    // Copied: a transition never enables or disables, but handlers above may have.
    const std::vector<Selectable*> widgets = selectables_;
    for (Selectable* s : widgets) s->applyTransition();
}

UiSystem* uiSystemOf(const Component& c) { return c.engine().findModule<UiSystem>(); }

void UiSystem::setScreenSize(int width, int height) {
    width_ = std::max(width, 1);
    height_ = std::max(height, 1);
}

UiLayout UiSystem::layout() const {
    if (!engine_) return {};
    return layoutUi(*engine_, width_, height_);
}

std::optional<UiRect> UiSystem::rectOf(const GameObject& object) const {
    const UiLayout l = layout();
    // The node lives inside the local layout, so its rectangle is returned by value.
    if (const UiNode* n = l.find(object)) return n->rect;
    return std::nullopt;
}

// Nodes are painted in list order, so walking backwards puts the topmost hit first. A clipped node
// counts only where its clip rectangle also holds the point. Nodes that are not interactable are
// still listed, with the flag passed on, so the caller can tell that they cover what lies below.
std::vector<UiHit> raycastUi(const UiLayout& layout, Vector2 screenPoint) {
    std::vector<UiHit> hits;
    for (auto it = layout.nodes.rbegin(); it != layout.nodes.rend(); ++it)
        if (it->blocksRaycasts && it->rect.contains(screenPoint) && (!it->clipped || it->clip.contains(screenPoint)) &&
            isRaycastTarget(*it->object))
            hits.push_back({it->object, it->interactable});
    return hits;
}

std::vector<UiHit> UiSystem::raycastAll(Vector2 screenPoint) const {
    return raycastUi(layout(), screenPoint);
}

std::optional<UiHit> UiSystem::raycast(Vector2 screenPoint) const {
    const std::vector<UiHit> hits = raycastAll(screenPoint);
    if (hits.empty()) return std::nullopt;
    return hits.front();
}

} // namespace vexa
