#include "platform/ui/ui_painter.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/shadow.h"
#include "platform/ui/text.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_layout.h"

namespace vexa {

namespace {
uint64_t glyphKey(char32_t code, int px) {
    return (static_cast<uint64_t>(px) << 32) | code;
}
} // namespace

const SpriteFrame& UiPainter::sprite(const std::string& name) {
    if (name.empty()) return sprites_.white();
    if (const SpriteFrame* f = sprites_.find(name)) return *f;
    if (missing_.insert(name).second && log_)
        log_->print("ui: no sprite named '" + name + "'; drawing plain colour");
    return sprites_.white();
}

bool UiPainter::paintText(const UiNode& node, const Text& text, UiMesh& mesh) {
    const int px =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * node.unitScale.y)));
    Color base = text.color;
    base.a *= node.alpha;
    const TextLayout laid = layoutText(*font_, parseRichText(text.text, base, text.richText), px, node.rect,
                                       text.alignment, text.wrap);
    const float inv = 1.0f / static_cast<float>(glyphs_.size());
    struct Quad {
        float x0, y0, x1, y1, u0, v0, u1, v1;
        Color color;
    };
    std::vector<Quad> quads;
    quads.reserve(laid.chars.size());
    for (const PlacedChar& c : laid.chars) {
        if (c.color.a <= 0) continue;
        const GlyphBitmap& g = font_->glyph(c.code, px);
        if (g.width == 0 || g.height == 0) continue;
        const auto slot = glyphs_.place(glyphKey(c.code, px), g);
        if (!slot) return false;
        const float x0 = c.x + static_cast<float>(g.left), y1 = c.y + static_cast<float>(g.top);
        quads.push_back({x0, y1 - static_cast<float>(g.height), x0 + static_cast<float>(g.width), y1,
                         static_cast<float>(slot->x) * inv, static_cast<float>(slot->y + slot->height) * inv,
                         static_cast<float>(slot->x + slot->width) * inv, static_cast<float>(slot->y) * inv,
                         c.color});
    }
    const auto emit = [&](float dx, float dy, const Color* tint) {
        for (const Quad& q : quads) {
            Color c = q.color;
            if (tint) c = {tint->r, tint->g, tint->b, tint->a * q.color.a};
            mesh.quad(q.x0 + dx, q.y0 + dy, q.x1 + dx, q.y1 + dy, q.u0, q.v0, q.u1, q.v1, c, 1);
        }
    };
    // Effects go under the letters; an Outline is also a Shadow, so look for it first.
    const Shadow* effect = text.gameObject().getComponent<Outline>();
    const bool outline = effect && effect->enabled();
    if (!outline) effect = text.gameObject().getComponent<Shadow>();
    if (effect && effect->enabled()) {
        const float dx = effect->effectDistance.x * node.unitScale.x,
                    dy = effect->effectDistance.y * node.unitScale.y;
        if (outline) {
            for (const auto& [sx, sy] : {std::pair{1, 1}, {-1, 1}, {1, -1}, {-1, -1}})
                emit(dx * static_cast<float>(sx), dy * static_cast<float>(sy), &effect->effectColor);
        } else {
            emit(dx, dy, &effect->effectColor);
        }
    }
    emit(0, 0, nullptr);
    return true;
}

bool UiPainter::paintAll(const UiLayout& layout, UiMesh& mesh) {
    for (const UiNode& node : layout.nodes) {
        if (node.alpha <= 0) continue;
        const GameObject& o = *node.object;
        if (const Image* image = o.getComponent<Image>(); image && image->enabled()) {
            ImageStyle s;
            s.color = image->color;
            s.color.a *= node.alpha;
            s.fillMethod = image->fillMethod;
            s.fillAmount = image->fillAmount;
            s.fillOrigin = image->fillOrigin;
            s.fillClockwise = image->fillClockwise;
            s.borderScale = std::min(node.unitScale.x, node.unitScale.y);
            s.preserveAspect = image->preserveAspect && !image->sprite.empty();
            appendImage(mesh, sprites_, sprite(image->sprite), node.rect, s);
        }
        if (const Text* text = o.getComponent<Text>();
            font_ && text && text->enabled() && !text->text.empty())
            if (!paintText(node, *text, mesh)) return false;
    }
    return true;
}

const UiMesh& UiPainter::paint(const UiLayout& layout) {
    mesh_.vertices.clear();
    if (paintAll(layout, mesh_)) return mesh_;
    // The atlas ran full of glyphs from earlier frames: start it afresh with this frame's.
    glyphs_.clear();
    mesh_.vertices.clear();
    if (!paintAll(layout, mesh_) && log_ && !atlasFullReported_) {
        atlasFullReported_ = true;
        log_->print("ui: too many different glyphs for the atlas; some text is missing");
    }
    return mesh_;
}

} // namespace vexa
