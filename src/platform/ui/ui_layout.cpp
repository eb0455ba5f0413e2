/*
 * Works out where each active UI object lies on the screen for one frame. layoutUi collects the
 * outermost canvases, sorts them, fills in the highlight of the selected object and then walks
 * each canvas tree with visit. Every child starts from a copy of its parent's node, so alpha,
 * flags, clip and units flow down a branch and never across to siblings. The highlight has to be
 * complete before the walk, since visit uses its scale to size the selected object.
 */
#include "platform/ui/ui_layout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/engine.h"
#include "platform/render/viewport.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/event_system.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/selectable.h"
#include "platform/ui/ui_system.h"

namespace vexa {

namespace {

// Null both when the component is missing and when it is switched off, so callers need not tell
// the two apart.
template <class T> T* enabledComponent(const GameObject& o) {
    T* c = o.getComponent<T>();
    return c && c->enabled() ? c : nullptr;
}

UiRect intersect(const UiRect& a, const UiRect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// The caller has already set the node's rect, units and depth. The group is applied before the
// node is stored, so a CanvasGroup affects its own object as well as those below it.
void visit(GameObject& object, UiNode node, UiLayout& out) {
    if (const CanvasGroup* g = enabledComponent<CanvasGroup>(object)) {
        // Nested groups multiply, 0.5 inside 0.5 giving 0.25. The two flags can only be turned off
        // on the way down; an inner group cannot turn them on again.
        node.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
        node.interactable = node.interactable && g->interactable;
        node.blocksRaycasts = node.blocksRaycasts && g->blocksRaycasts;
    }
    node.object = &object;
    out.nodes.push_back(node);
    // Comes after the push so that the mask clips what is below it and not its own object. Nested
    // masks narrow the clip to their overlap.
    if (enabledComponent<RectMask>(object)) {
        node.clip = node.clipped ? intersect(node.clip, node.rect) : node.rect;
        node.clipped = true;
    }
    for (Transform* t : object.transform().children()) {
        GameObject& child = t->gameObject();
        if (!child.activeInHierarchy() || child.isDestroyed()) continue;
        // A nested canvas switched off hides its branch.
        if (const Canvas* c = child.getComponent<Canvas>(); c && !c->enabled()) continue;
        // A child without a RectTransform keeps its parent's rectangle and units.
        UiNode next = node;
        next.depth = node.depth + 1;
        if (const RectTransform* rt = child.getComponent<RectTransform>()) {
            Vector3 s = child.transform().localScale();
            if (&child == out.highlight.object) s = s * out.highlight.scale;
            // Offsets are measured in the parent's units; the child's own scale changes its
            // rectangle and the units passed on. Under a parent at 1.5 pixels per unit, a child
            // scaled by 2 hands 3 to its children, so they grow with it.
            next.rect = scaleAboutPivot(placeRect(node.rect, node.unitScale, *rt), rt->pivot, {s.x, s.y});
            next.unitScale = {node.unitScale.x * s.x, node.unitScale.y * s.y};
        }
        visit(child, next, out);
    }
}

// The search starts at the parent, so the object's own canvas does not count. A disabled canvas
// above does count, which keeps a canvas inside a hidden branch from becoming a root.
bool underAnotherCanvas(const GameObject& o) {
    for (const Transform* t = o.transform().parent(); t; t = t->parent())
        if (t->gameObject().getComponent<Canvas>()) return true;
    return false;
}

} // namespace

// The result points into nodes and is valid only until that vector changes.
const UiNode* UiLayout::find(const GameObject& object) const {
    for (const UiNode& n : nodes)
        if (n.object == &object) return &n;
    return nullptr;
}

float canvasScale(const Canvas& canvas, float width, float height) {
    if (!canvas.scaleWithScreenSize) return canvas.scaleFactor > 0 ? canvas.scaleFactor : 1.0f;
    const Vector2 ref = canvas.referenceResolution;
    // The logarithms below need ratios that are finite and above zero.
    if (ref.x <= 0 || ref.y <= 0 || width <= 0 || height <= 0) return 1;
    // Blending in log space keeps the scale halfway between when one axis doubles and the other halves.
    const float t = std::clamp(canvas.matchWidthOrHeight, 0.0f, 1.0f);
    // With a reference of 800 x 600 and a canvas of 1600 x 600 the logs are 1 and 0. A match of 0
    // gives scale 2, a match of 1 gives 1, and 0.5 gives 2^0.5, about 1.41.
    const float logW = std::log2(width / ref.x), logH = std::log2(height / ref.y);
    return std::exp2(logW + (logH - logW) * t);
}

// The size is the span between the anchors plus sizeDelta. For a parent at x 0 and 800 wide,
// anchors 0 and 1, sizeDelta -20, pivot 0.5 and one pixel per unit, w is 780, px is 400 and the
// left edge is 10: a margin of 10 on both sides. When the anchors coincide, sizeDelta alone is the
// size.
UiRect placeRect(const UiRect& parent, Vector2 parentUnits, const RectTransform& rt) {
    const float ax0 = parent.x + rt.anchorMin.x * parent.width,
                ax1 = parent.x + rt.anchorMax.x * parent.width;
    const float ay0 = parent.y + rt.anchorMin.y * parent.height,
                ay1 = parent.y + rt.anchorMax.y * parent.height;
    const float w = (ax1 - ax0) + rt.sizeDelta.x * parentUnits.x;
    const float h = (ay1 - ay0) + rt.sizeDelta.y * parentUnits.y;
    const float px = ax0 + (ax1 - ax0) * rt.pivot.x + rt.anchoredPosition.x * parentUnits.x;
    const float py = ay0 + (ay1 - ay0) * rt.pivot.y + rt.anchoredPosition.y * parentUnits.y;
    return {px - rt.pivot.x * w, py - rt.pivot.y * h, w, h};
}

// The pivot point stays where it is: x 100, width 200, pivot 0.5 and scale 1.1 keep px at 200 and
// give width 220 from x 90.
UiRect scaleAboutPivot(const UiRect& r, Vector2 pivot, Vector2 scale) {
    if (scale.x == 1 && scale.y == 1) return r;
    const float px = r.x + pivot.x * r.width, py = r.y + pivot.y * r.height;
    const float w = r.width * scale.x, h = r.height * scale.y;
    return {px - pivot.x * w, py - pivot.y * h, w, h};
}

// The widget's own graphic has about the outline's colour.
static bool outlineHidesIn(const GameObject& widget, const Color& outline) {
    // The Selectable's targetGraphic goes before the widget's own Image. With neither, or with a
    // graphic less than half opaque, the outline keeps its normal colour.
    const Selectable* s = widget.getComponent<Selectable>();
    const Image* graphic = s && s->targetGraphic ? s->targetGraphic : widget.getComponent<Image>();
    if (!graphic || graphic->color.a < 0.5f) return false;
    const Color& c = graphic->color;
    // The three channel differences are added up: white against (0.9, 0.9, 0.9) gives 0.3 and
    // counts as alike.
    return std::fabs(c.r - outline.r) + std::fabs(c.g - outline.g) + std::fabs(c.b - outline.b) < 0.35f;
}

// Enabled canvases on active objects in scene order: from the UI module's list when there is one,
// put in order by one pass over the scenes' objects, without asking every object for a canvas.
std::vector<Canvas*> sceneCanvases(const Engine& engine, const UiSystem* ui) {
    if (!ui) return engine.findObjectsOfType<Canvas>();
    std::vector<Canvas*> out;
    const std::vector<Canvas*>& known = ui->canvases();
    if (known.empty()) return out;
    for (const Scene* s : {&engine.activeScene(), &engine.persistentScene()})
        for (const auto& o : s->objects()) {
            if (!o->activeInHierarchy()) continue;
            // No break after a match, since one object may carry several canvases.
            for (Canvas* c : known)
                if (&c->gameObject() == o.get()) out.push_back(c);
            if (out.size() == known.size()) return out;
        }
    return out;
}

UiLayout layoutUi(const Engine& engine, int screenWidth, int screenHeight) {
    std::vector<Canvas*> roots;
    // A canvas below another is not a root; visit reaches it through its parents.
    for (Canvas* c : sceneCanvases(engine, engine.findModule<UiSystem>()))
        if (c->enabled() && !c->gameObject().isDestroyed() && !underAnotherCanvas(c->gameObject()))
            roots.push_back(c);
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    UiLayout out;
    if (const UiSystem* ui = engine.findModule<UiSystem>())
        if (const EventSystem* es = ui->eventSystem(); es && es->currentSelectedGameObject()) {
            out.highlight.object = es->currentSelectedGameObject();
            out.highlight.color = es->highlightColor;
            if (outlineHidesIn(*es->currentSelectedGameObject(), es->highlightColor))
                out.highlight.color = es->highlightContrastColor;
            out.highlight.width = es->highlightWidth;
            out.highlight.scale = es->highlightScale;
            // The lower limit keeps a period of zero from dividing by zero.
            const float period = std::max(es->highlightPulsePeriod, 0.1f);
            const double phase = engine.time().unscaledTime / period;
            // A slow breath between 55 % and 100 % of the outline's alpha.
            out.highlight.color.a *= 0.775f + 0.225f * static_cast<float>(std::cos(phase * 2 * 3.14159265358979));
        }
    for (Canvas* c : roots) {
        // A root fills its viewport; the position, size and scale of the canvas object itself are
        // not used.
        const PixelRect px = cameraViewport(c->rect, screenWidth, screenHeight).full;
        UiNode root;
        root.canvas = c;
        root.rect = {static_cast<float>(px.x), static_cast<float>(px.y), static_cast<float>(px.width),
                     static_cast<float>(px.height)};
        const float s = canvasScale(*c, root.rect.width, root.rect.height);
        root.unitScale = {s, s};
        visit(c->gameObject(), root, out);
    }
    return out;
}

} // namespace vexa
