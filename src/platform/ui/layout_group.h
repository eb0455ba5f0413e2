#pragma once
#include "platform/core/component.h"
#include "platform/core/vector.h"
#include "platform/ui/text.h"

namespace vexa {

template <class T> class Fields;

// Stacks the active children of its object one after another, so rows added
// at run time line up. Every frame (and on UiSystem::applyLayoutGroups) it
// sets each child's anchors, pivot and position; the children keep their own
// size along the stacking axis. Across it, childAlignment's column (left,
// centre, right; or row for a horizontal group) places them, or
// childControlWidth/Height stretches them. Stacks start at the top (vertical)
// or the left (horizontal). With fitContent the object's own size along the
// stacking axis becomes that of the stack (a scroll view's content).
class LayoutGroup : public Component {
public:
    static void reflect(Fields<LayoutGroup>& f);
    Vector4 padding;             // reference pixels: x left, y right, z top, w bottom
    float spacing = 0;           // reference pixels between children
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool fitContent = false;

    void onEnable() override;
    void onDisable() override;
    void arrange();
    virtual bool vertical() const = 0;
};

class VerticalLayoutGroup : public LayoutGroup {
public:
    static void reflect(Fields<VerticalLayoutGroup>& f);
    bool vertical() const override { return true; }
};

class HorizontalLayoutGroup : public LayoutGroup {
public:
    static void reflect(Fields<HorizontalLayoutGroup>& f);
    bool vertical() const override { return false; }
};

} // namespace vexa
