#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace vexa {

namespace {
bool isRaycastTarget(const GameObject& o) {
    const Image* image = o.getComponent<Image>();
    if (image && image->enabled() && image->raycastTarget) return true;
    const Text* text = o.getComponent<Text>();
    return text && text->enabled() && text->raycastTarget;
}
} // namespace

UiSystem::UiSystem(int screenWidth, int screenHeight)
    : width_(std::max(screenWidth, 1)), height_(std::max(screenHeight, 1)) {}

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
    if (const UiNode* n = l.find(object)) return n->rect;
    return std::nullopt;
}

std::vector<UiHit> raycastUi(const UiLayout& layout, Vector2 screenPoint) {
    std::vector<UiHit> hits;
    for (auto it = layout.nodes.rbegin(); it != layout.nodes.rend(); ++it)
        if (it->blocksRaycasts && it->rect.contains(screenPoint) && isRaycastTarget(*it->object))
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
