/*
 * Each helper creates a named object in the engine, adds its component and returns a reference for
 * further changes. A canvas is made first, then rectangles and images are hung under it or under
 * each other, so a tree grows from the root down. RectSpec carries the layout values in one
 * argument.
 */
#pragma once
// Small UI trees built in code for the UI tests.
#include <string>

#include "platform/core/engine.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace vexa_test {

// Left at its defaults, this is a 100 x 100 box centred in its parent.
struct RectSpec {
    vexa::Vector2 anchorMin{0.5f, 0.5f}, anchorMax{0.5f, 0.5f}, pivot{0.5f, 0.5f};
    vexa::Vector2 sizeDelta{100, 100}, anchoredPosition;
    vexa::Vector2 scale{1, 1};
};

inline vexa::GameObject& addCanvas(vexa::Engine& e, const std::string& name, int sortingOrder = 0) {
    vexa::GameObject& o = e.createObject(name);
    o.addComponent<vexa::Canvas>().sortingOrder = sortingOrder;
    return o;
}

inline vexa::GameObject& addRect(vexa::Engine& e, vexa::GameObject& parent, const std::string& name,
                                 const RectSpec& s) {
    vexa::GameObject& o = e.createObject(name);
    o.transform().setParent(&parent.transform(), false);
    auto& rt = o.addComponent<vexa::RectTransform>();
    rt.anchorMin = s.anchorMin;
    rt.anchorMax = s.anchorMax;
    rt.pivot = s.pivot;
    rt.sizeDelta = s.sizeDelta;
    rt.anchoredPosition = s.anchoredPosition;
    // The scale belongs to the object's transform, not to the RectTransform, and z stays 1 because
    // the layout is flat.
    o.transform().setLocalScale({s.scale.x, s.scale.y, 1});
    return o;
}

inline vexa::Image& addImage(vexa::Engine& e, vexa::GameObject& parent, const std::string& name,
                             const RectSpec& s) {
    return addRect(e, parent, name, s).addComponent<vexa::Image>();
}

} // namespace vexa_test
