#pragma once
#include "platform/core/component.h"
#include "platform/core/vector.h"

namespace vexa {

template <class T> class Fields;

// Where a UI object sits inside its parent's rectangle. Anchors are fractions
// of the parent (equal min and max: a point; apart: the edges stretch with
// the parent); sizeDelta is added to the anchors' span and anchoredPosition
// moves the pivot from the anchors' pivot point, both in reference pixels
// (y up). The object's Transform local scale (x, y) scales it about the pivot,
// children included.
class RectTransform : public Component {
public:
    static void reflect(Fields<RectTransform>& f);
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100, 100}; // reference pixels
    Vector2 anchoredPosition;    // reference pixels

    // Stretches over the whole parent.
    void fillParent() {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        sizeDelta = {0, 0};
        anchoredPosition = {0, 0};
    }
};

} // namespace vexa
