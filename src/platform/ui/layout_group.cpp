/*
 * Places child rectangles one after another along an axis by writing their anchors, pivots and
 * positions. Enabling a group registers it with the UiSystem and disabling takes it out; arrange()
 * does the work, and the subclasses only choose the axis through vertical(). A running distance
 * from the start edge carries each child's scaled size and the spacing to the next, and can
 * finally become the group's own size.
 */
#include "platform/ui/layout_group.h"

#include "platform/ui/ui_enum_traits.h"
#include "platform/core/engine.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace vexa {

namespace {
// The casts turn members of LayoutGroup into members of G, the type that Fields<G> is for, so the
// three classes share one list of field names.
template <class G> void reflectGroup(Fields<G>& f) {
    f("padding", static_cast<Vector4 G::*>(&LayoutGroup::padding))(
        "spacing", static_cast<float G::*>(&LayoutGroup::spacing))(
        "childAlignment", static_cast<TextAnchor G::*>(&LayoutGroup::childAlignment))(
        "childControlWidth", static_cast<bool G::*>(&LayoutGroup::childControlWidth))(
        "childControlHeight", static_cast<bool G::*>(&LayoutGroup::childControlHeight))(
        "fitContent", static_cast<bool G::*>(&LayoutGroup::fitContent));
}

// 0, 0.5 or 1 across the stack from the alignment's column (vertical) or row (horizontal).
float across(TextAnchor a, bool vertical) {
    // Relies on TextAnchor counting row by row from the top, three columns to a row. Value 5 is
    // column 2 of row 1: 1 (right) for a vertical stack, 0.5 (middle) for a horizontal one, whose
    // rows are flipped because y points up.
    const int i = static_cast<int>(a);
    if (vertical) return static_cast<float>(i % 3) / 2;
    return 1.0f - static_cast<float>(i / 3) / 2;
}
} // namespace

void LayoutGroup::reflect(Fields<LayoutGroup>& f) { reflectGroup(f); }
void VerticalLayoutGroup::reflect(Fields<VerticalLayoutGroup>& f) { reflectGroup(f); }
void HorizontalLayoutGroup::reflect(Fields<HorizontalLayoutGroup>& f) { reflectGroup(f); }

void LayoutGroup::onEnable() {
    if (UiSystem* ui = uiSystemOf(*this)) ui->add(*this);
}

void LayoutGroup::onDisable() {
    if (UiSystem* ui = uiSystemOf(*this)) ui->remove(*this);
}

void LayoutGroup::arrange() {
    const bool v = vertical();
    const float left = padding.x, right = padding.y, top = padding.z, bottom = padding.w;
    const float a = across(childAlignment, v);
    const bool stretch = v ? childControlWidth : childControlHeight;
    float at = v ? top : left; // distance from the start edge
    bool any = false;
    for (Transform* t : transform().children()) {
        GameObject& child = t->gameObject();
        // Hidden or destroyed children take neither room nor spacing, so the stack closes over
        // them.
        if (!child.activeSelf() || child.isDestroyed()) continue;
        RectTransform* rt = child.getComponent<RectTransform>();
        if (!rt) continue;
        if (any) at += spacing;
        any = true;
        const Vector3 s = child.transform().localScale();
        if (v) {
            // Blends the paddings by alignment. With left 10 and right 30 the offset is 10 at the
            // left, -10 in the centre and -30 at the right.
            const float inset = left * (1 - a) - right * a;
            rt->anchorMin = {stretch ? 0 : a, 1};
            rt->anchorMax = {stretch ? 1 : a, 1};
            rt->pivot = {stretch ? 0.5f : a, 1};
            // Stretched anchors span the parent, so a negative delta leaves the paddings free.
            // With left 10 and right 30 the child is 40 narrower and its centre moves by (10 - 30)
            // / 2 = -10.
            if (stretch) rt->sizeDelta.x = -(left + right);
            rt->anchoredPosition = {stretch ? (left - right) / 2 : inset, -at};
            // The pivot is on the top edge, so scaling grows the child downwards and its scaled
            // height is what the next one must clear.
            at += rt->sizeDelta.y * s.y;
        } else {
            const float inset = bottom * (1 - a) - top * a;
            rt->anchorMin = {0, stretch ? 0 : a};
            rt->anchorMax = {0, stretch ? 1 : a};
            rt->pivot = {0, stretch ? 0.5f : a};
            if (stretch) rt->sizeDelta.y = -(top + bottom);
            rt->anchoredPosition = {at, stretch ? (bottom - top) / 2 : inset};
            at += rt->sizeDelta.x * s.x;
        }
    }
    if (!fitContent) return;
    // Its anchors along the axis are taken to meet, so the size is the stack's.
    if (RectTransform* own = getComponent<RectTransform>()) {
        // at has passed the last child, so only the end padding is missing: top 10, two rows of
        // 40, spacing 5 and bottom 10 give 95 + 10 = 105. Without children the size is the two
        // paddings.
        if (v) own->sizeDelta.y = at + bottom;
        else own->sizeDelta.x = at + right;
    }
}

} // namespace vexa
