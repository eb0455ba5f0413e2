#pragma once
#include "platform/core/component.h"
#include "platform/core/vector.h"
#include "platform/ui/ui_event.h"
#include "platform/ui/ui_event_handler.h"

namespace vexa {

template <class T> class Fields;
class RectTransform;
class Scrollbar;

// A view of a content rectangle larger than its viewport: the content is
// anchored at the viewport's top-left and moved inside it (a RectMask on the
// viewport clips what lies outside). Its scroll bars follow the position and
// move it when the player moves them; dragging the view (its rows included)
// and the mouse wheel move it too. With followSelection, a selected widget inside the content
// is scrolled into view, so pad and arrow navigation through a long table
// always shows the selection.
class ScrollRect : public Component, public UiEventHandler {
public:
    static void reflect(Fields<ScrollRect>& f);
    RectTransform* content = nullptr;
    RectTransform* viewport = nullptr; // its own rectangle when not set
    bool horizontal = false;
    bool vertical = true;
    Scrollbar* horizontalScrollbar = nullptr;
    Scrollbar* verticalScrollbar = nullptr;
    bool followSelection = true;
    float scrollSensitivity = 56; // reference pixels per mouse-wheel step (one row)
    UiEvent<Vector2> onValueChanged; // the normalised position, when it changes

    void lateUpdate() override;

    // 0..1 on each axis: x 0 shows the left edge, y 1 shows the top.
    Vector2 normalizedPosition() const { return position_; }
    void setNormalizedPosition(Vector2 p);
    // How far the content reaches beyond the viewport, in reference pixels.
    Vector2 scrollRange() const { return range_; }

    // Dragging anywhere in the view, over its rows too, moves the content with the pointer.
    bool takesDrag() const override { return horizontal || vertical; }
    void onBeginDrag(const PointerEventData& e) override;
    void onDrag(const PointerEventData& e) override;
    bool onScroll(const PointerEventData& e) override;

private:
    void measure();
    void place();
    Vector2 range_;          // reference pixels
    Vector2 position_{0, 1}; // normalised
    Vector2 units_{1, 1};    // pixels per reference pixel
    Vector2 shownPart_{1, 1}; // of the content inside the viewport
    float barX_ = -1, barY_ = -1; // scroll bar values last set from here
    Vector2 dragFrom_;
    Vector2 dragStart_;
    const GameObject* shown_ = nullptr; // selection already scrolled to
};

} // namespace vexa
