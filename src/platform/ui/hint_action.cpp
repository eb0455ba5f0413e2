/*
 * Builds the glyph objects of one action on first use, then shows those of the current device and
 * lays them out from the left with the label after them. arrange() drives it all: it calls build()
 * once, hides the action if only the other device has glyphs, and otherwise returns the width it
 * took. looks_ runs parallel to glyphs_, key glyphs first, with keyGlyphs_ marking where the pad's
 * begin.
 */
#include "platform/ui/hint_action.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/field_traits.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace vexa {

namespace {

constexpr float kGlyphGap = 0.15f;  // between two glyphs, in glyph heights
constexpr float kLegendSize = 0.55f; // legend letters, in glyph heights
constexpr float kLegendPad = 0.6f;  // room left and right of a legend, in glyph heights

// With both anchors and the pivot on the parent's left edge at mid-height, anchoredPosition.x is
// the distance from that edge and sizeDelta is the plain size. Adds the RectTransform when the
// object has none.
RectTransform& leftMiddle(GameObject& o) {
    auto* rt = o.getComponent<RectTransform>();
    if (!rt) rt = &o.addComponent<RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0.5f};
    rt->pivot = {0, 0.5f};
    return *rt;
}

GameObject& child(Engine& engine, GameObject& parent, std::string name) {
    GameObject& o = engine.createObject(std::move(name), parent.scene());
    o.transform().setParent(&parent.transform(), false);
    return o;
}

} // namespace

void HintAction::reflect(Fields<HintAction>& f) { f("keys", &HintAction::keys)("pad", &HintAction::pad); }

Text* HintAction::label() const {
    for (Transform* t : transform().children())
        if (t->gameObject().name == "Label") return t->gameObject().getComponent<Text>();
    return nullptr;
}

void HintAction::build(const HintGlyphColors& colors) {
    // Set once and never reset, so later changes to keys, pad or the colours do not reach glyphs
    // already made.
    built_ = true;
    const auto add = [&](const std::string& name, const char* prefix) {
        const auto look = hintGlyphLook(name, colors);
        if (!look) {
            print("ui: hint bar: no glyph named '" + name + "' on '" + gameObject().name + "'");
            return;
        }
        GameObject& g = child(engine(), gameObject(), prefix + name);
        leftMiddle(g);
        auto& image = g.addComponent<Image>();
        image.sprite = look->sprite;
        image.color = look->fill;
        image.raycastTarget = false;
        if (!look->legend.empty()) {
            GameObject& l = child(engine(), g, "Legend");
            l.addComponent<RectTransform>().fillParent();
            auto& text = l.addComponent<Text>();
            text.text = look->legend;
            text.color = colors.legend;
            text.alignment = TextAnchor::MiddleCenter;
            text.wrap = false;
        }
        if (!look->mark.empty()) {
            GameObject& m = child(engine(), g, "Mark");
            m.addComponent<RectTransform>();
            auto& mark = m.addComponent<Image>();
            mark.sprite = look->mark;
            mark.color = colors.legend;
            mark.raycastTarget = false;
        }
        glyphs_.push_back(&g);
        looks_.push_back(*look);
    };
    for (const std::string& k : keys) add(k, "Key_");
    // Counted from the glyphs made, not from keys, since an unknown name is reported and skipped.
    keyGlyphs_ = glyphs_.size();
    for (const std::string& p : pad) add(p, "Pad_");
}

void HintAction::hide() {
    if (Text* l = label()) l->gameObject().setActive(false);
    for (GameObject* g : glyphs_) g->setActive(false);
    // Zero width tells HintBar::arrange to give this action neither room nor spacing.
    leftMiddle(gameObject()).sizeDelta.x = 0;
}

float HintAction::arrange(DeviceKind device, float k, float glyphSize, float labelGap, const HintGlyphColors& colors) {
    if (!built_) build(colors);
    // An action this device has no glyphs for (while the other has) is left out.
    const bool keyboard = device == DeviceKind::Keyboard;
    // With keys {"Return"} and no pad names, a pad hides the action. With both lists empty it is
    // not absent and shows its label alone.
    const bool absent = (keyboard ? keys : pad).empty() && !(keyboard ? pad : keys).empty();
    if (absent) {
        hide();
        return 0;
    }
    Text* l = label();
    if (l) l->gameObject().setActive(true);
    const float size = glyphSize * k;
    const int legendPx = std::max(6, static_cast<int>(size * kLegendSize));
    float x = 0;
    bool any = false;
    for (size_t i = 0; i < glyphs_.size(); ++i) {
        GameObject& g = *glyphs_[i];
        // With two key glyphs and one pad glyph, the keyboard shows indices 0 and 1, any other
        // device index 2.
        const bool show = (i < keyGlyphs_) == keyboard;
        g.setActive(show);
        if (!show) continue;
        const HintGlyphLook& look = looks_[i];
        // At size 40 the padding is 24: a wide legend measuring 50 gives 74, while one measuring
        // 10 would give 34 and is held at 40, so a glyph is never narrower than high.
        const float w = look.wide ? std::max(size, hintTextWidth(look.legend, legendPx) + size * kLegendPad) : size;
        if (any) x += size * kGlyphGap;
        any = true;
        RectTransform& rt = leftMiddle(g);
        rt.anchoredPosition = {x, 0};
        rt.sizeDelta = {w, size};
        for (Transform* t : g.transform().children()) {
            // The legend object fills its glyph, so only its font size has to follow the scale.
            if (Text* legend = t->gameObject().getComponent<Text>()) legend->fontSize = legendPx;
            if (t->gameObject().name == "Mark")
                if (auto* m = t->gameObject().getComponent<RectTransform>()) m->sizeDelta = {size * 0.5f, size * 0.5f};
        }
        x += w;
    }
    if (l) {
        // Kept from the first pass, because fontSize is overwritten below and scaling it again
        // would shrink it further each time. A label of 20 gets 10 at k 0.5 and 20 again at k 1.
        if (labelSize_ == 0) labelSize_ = l->fontSize;
        if (any) x += labelGap * k;
        const int px = std::max(6, static_cast<int>(std::floor(static_cast<float>(labelSize_) * k)));
        l->fontSize = px;
        l->alignment = TextAnchor::MiddleLeft;
        l->wrap = false;
        const float w = hintTextWidth(l->text, px);
        RectTransform& rt = leftMiddle(l->gameObject());
        rt.anchoredPosition = {x, 0};
        rt.sizeDelta = {w + 2, std::max(size, static_cast<float>(px)) * 1.5f};
        x += w + 2;
    }
    RectTransform& own = leftMiddle(gameObject());
    // The bar reads this width back when it places the actions in the row.
    own.sizeDelta = {x, size};
    return x;
}

} // namespace vexa
