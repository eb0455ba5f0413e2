/*
 * Turns texts into triangles in two cached stages. append() works out a text's present shape and
 * placement and compares them with its entry. Another shape runs layOut(), which breaks the lines
 * and finds atlas slots for glyphs measured from their line's start; a fresh layout or another
 * placement runs place(), which adds the line starts and the effect copies. The finished vertices
 * are then copied into the caller's mesh. Call append() for the frame's texts and then endFrame()
 * once, since frame_ and drawn_ tell which entries were used.
 */
#include "platform/ui/text_mesh_cache.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/ui/glyph_atlas.h"
#include "platform/ui/rich_text.h"
#include "platform/ui/shadow.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_layout.h"

namespace vexa {

namespace {

// Pixel size in the upper 32 bits, character in the lower, so one letter at two sizes gets two
// slots: 'A' (65) at 16 pixels is 16 * 2^32 + 65.
uint64_t glyphKey(char32_t code, int px) {
    return (static_cast<uint64_t>(px) << 32) | code;
}

} // namespace

// Returns false when a glyph finds no slot. shaped is then still false and the glyph list
// incomplete, so the next append() starts over instead of drawing it.
bool TextMeshCache::layOut(Entry& e, const Text& text, const Shape& shape, Font& font, GlyphAtlas& atlas) {
    ++layouts_;
    // placed is cleared too: new lines need new starts and vertices even when the placement itself
    // compares equal.
    e.shaped = e.placed = false;
    e.shape = shape;
    // Must follow the assignment above, which overwrites the string. append() leaves the shape's
    // own text empty, so the string is copied only on a new layout.
    e.shape.text = text.text;
    const int px = shape.pixelSize;
    std::vector<StyledChar>& chars = chars_;
    parseRichText(text.text, shape.color, text.richText, chars);
    const std::vector<TextLine> lines = breakTextLines(font, chars, px, shape.width, shape.wrap);
    e.metrics = font.lineMetrics(px);
    e.lineWidths.clear();
    e.glyphs.clear();
    const float inv = 1.0f / static_cast<float>(atlas.size());
    for (size_t li = 0; li < lines.size(); ++li) {
        e.lineWidths.push_back(lines[li].width);
        // Advances are whole 64ths of a pixel, so this sum from 0 added to the line's start later
        // is exactly the running pen position layoutText keeps.
        float pen = 0;
        for (size_t i = lines[li].begin; i < lines[li].end; ++i) {
            const GlyphBitmap& g = font.glyph(chars[i].code, px);
            const float x0 = pen + static_cast<float>(g.left);
            pen += g.advance;
            // Tested after the pen has moved: a space or fully transparent letter keeps its width
            // but costs no quad and no slot.
            if (chars[i].color.a <= 0 || g.width == 0 || g.height == 0) continue;
            const auto slot = atlas.place(glyphKey(chars[i].code, px), g);
            if (!slot) return false;
            const float y1 = static_cast<float>(g.top);
            e.glyphs.push_back({li, x0, y1 - static_cast<float>(g.height), x0 + static_cast<float>(g.width),
                                y1, static_cast<float>(slot->x) * inv,
                                static_cast<float>(slot->y + slot->height) * inv,
                                static_cast<float>(slot->x + slot->width) * inv,
                                static_cast<float>(slot->y) * inv, chars[i].color});
        }
    }
    e.shaped = true;
    return true;
}

void TextMeshCache::place(Entry& e, const Placement& p) {
    ++placements_;
    e.placement = p;
    e.placed = true;
    // The width comes from the shape, because another width can break the lines elsewhere and so
    // already forces a layout.
    const UiRect rect{p.x, p.y, e.shape.width, p.height};
    e.lineStarts.resize(e.lineWidths.size());
    for (size_t li = 0; li < e.lineStarts.size(); ++li)
        e.lineStarts[li] = lineStart(e.metrics, e.lineStarts.size(), li, e.lineWidths[li], rect, p.alignment);
    std::vector<UiVertex>& out = e.mesh.vertices;
    // Exactly what the emit passes below fill: 10 glyphs with an outline need 10 * 6 * (4 + 1) =
    // 300 vertices. A new number of copies needs its own branch, or the tail keeps stale vertices.
    out.resize(e.glyphs.size() * 6 * static_cast<size_t>(p.effect.copies + 1));
    UiVertex* v = out.data();
    // The same corners and order as UiMesh::quad, written in place.
    const auto emit = [&](float dx, float dy, const Color* tint) {
        for (const Glyph& g : e.glyphs) {
            const Vector2 s = e.lineStarts[g.line];
            Color c = g.color;
            // The effect fades with its letter: a tint alpha of 0.5 on a letter at 0.5 gives 0.25.
            if (tint) c = {tint->r, tint->g, tint->b, tint->a * g.color.a};
            const float x0 = s.x + g.x0 + dx, y0 = s.y + g.y0 + dy, x1 = s.x + g.x1 + dx,
                        y1 = s.y + g.y1 + dy;
            const UiVertex a{x0, y0, g.u0, g.v0, c.r, c.g, c.b, c.a, 1},
                b{x1, y0, g.u1, g.v0, c.r, c.g, c.b, c.a, 1};
            const UiVertex d{x1, y1, g.u1, g.v1, c.r, c.g, c.b, c.a, 1},
                f{x0, y1, g.u0, g.v1, c.r, c.g, c.b, c.a, 1};
            v[0] = a, v[1] = b, v[2] = d, v[3] = a, v[4] = d, v[5] = f;
            v += 6;
        }
    };
    const Effect& fx = p.effect;
    if (fx.copies == 1) {
        emit(fx.dx, fx.dy, &fx.color);
    } else if (fx.copies == 4) {
        // The four diagonals: an offset of (1, -1) draws copies at (1, -1), (-1, -1), (1, 1) and
        // (-1, 1).
        for (const auto& [sx, sy] : {std::pair{1, 1}, {-1, 1}, {1, -1}, {-1, -1}})
            emit(fx.dx * static_cast<float>(sx), fx.dy * static_cast<float>(sy), &fx.color);
    }
    emit(0, 0, nullptr);
}

bool TextMeshCache::append(const UiNode& node, const Text& text, Font& font, GlyphAtlas& atlas,
                           UiMesh& mesh) {
    Shape now;
    now.color = text.color;
    now.color.a *= node.alpha;
    // Font size 14 at scale 1.5 gives 21 pixels; a tiny scale that rounds to 0 still gives 1.
    now.pixelSize =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(text.fontSize) * node.unitScale.y)));
    now.width = node.rect.width;
    now.richText = text.richText;
    now.wrap = text.wrap;
    now.font = &font;
    now.atlasGeneration = atlas.generation();

    Placement where{node.rect.x, node.rect.y, node.rect.height, text.alignment, {}};
    // An enabled Outline, else the first Shadow (an Outline is a Shadow too), in one pass.
    const Shadow* shadow = nullptr;
    const Outline* outline = nullptr;
    for (const auto& c : text.gameObject().components()) {
        if (c->isDestroyed()) continue;
        const auto* s = dynamic_cast<const Shadow*>(c.get());
        if (!s) continue;
        if (!shadow) shadow = s;
        if (!outline) outline = dynamic_cast<const Outline*>(s);
        if (outline) break;
    }
    const bool isOutline = outline && outline->enabled();
    const Shadow* effect = isOutline ? outline : shadow;
    if (effect && effect->enabled())
        where.effect = {isOutline ? 4 : 1, effect->effectColor, effect->effectDistance.x * node.unitScale.x,
                        effect->effectDistance.y * node.unitScale.y};

    Entry& e = entries_[&text];
    if (e.frame != frame_) ++drawn_; // the atlas's second try draws a text twice in one frame
    e.frame = frame_;
    if (!e.shaped || !same(e.shape, text, now)) {
        if (!layOut(e, text, now, font, atlas)) return false;
    }
    if (!e.placed || !(e.placement == where)) place(e, where);
    mesh.vertices.insert(mesh.vertices.end(), e.mesh.vertices.begin(), e.mesh.vertices.end());
    return true;
}

void TextMeshCache::endFrame() {
    // Each entry counts once a frame in drawn_, so equal numbers mean that all were drawn and the
    // sweep can be skipped.
    if (entries_.size() > drawn_)
        std::erase_if(entries_, [this](const auto& kv) { return kv.second.frame != frame_; });
    drawn_ = 0;
    ++frame_;
}

} // namespace vexa
