#pragma once
#include <vector>

#include "platform/core/color.h"
#include "platform/core/vector.h"
#include "platform/ui/ui_rect.h"

namespace vexa {

class Canvas;
class Engine;
class GameObject;
class RectTransform;

// One UI object placed on the screen.
struct UiNode {
    GameObject* object = nullptr;
    const Canvas* canvas = nullptr; // the root canvas it is drawn with
    UiRect rect;
    Vector2 unitScale{1, 1}; // pixels per reference pixel, along x and y
    float alpha = 1;         // canvas groups above it, multiplied
    bool interactable = true;
    bool blocksRaycasts = true;
    bool clipped = false; // drawn and hit only inside clip (a RectMask above it)
    UiRect clip;
    int depth = 0; // 0 for the canvas itself
};

// The selected widget's mark: drawn as an outline of `width` pixels around
// its rectangle, which is scaled by `scale` about its pivot.
struct UiHighlight {
    const GameObject* object = nullptr;
    Color color;
    float width = 4; // reference pixels
    float scale = 1;
};

// Every active UI object under the enabled root canvases, in drawing order:
// canvases by ascending sortingOrder (ties in scene order), each tree parent
// first, children in sibling order. Inactive objects are left out with their
// children, and so are disabled canvases; disabled canvas groups count as absent.
struct UiLayout {
    std::vector<UiNode> nodes;
    UiHighlight highlight;
    const UiNode* find(const GameObject& object) const;
};

UiLayout layoutUi(const Engine& engine, int screenWidth, int screenHeight);

// Pixels per reference pixel of a canvas covering width x height pixels.
float canvasScale(const Canvas& canvas, float width, float height);

// The rectangle of a RectTransform inside its parent's, before its own scale;
// parentUnits is the parent's pixels per reference pixel.
UiRect placeRect(const UiRect& parent, Vector2 parentUnits, const RectTransform& rt);
// The same rectangle scaled by (sx, sy) about the pivot.
UiRect scaleAboutPivot(const UiRect& r, Vector2 pivot, Vector2 scale);

} // namespace vexa
