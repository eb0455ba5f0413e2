/*
 * Appends the triangles of each visible node to one mesh in layout order, with texture coordinates
 * into the sprite sheet for images and into the glyph atlas for texts. paint runs paintAll once
 * and, when the atlas runs full, a second time with the atlas emptied. Pictures made at run time
 * are found by name only after syncPictures has copied them into the sheet, so it has to run
 * before paint.
 */
#include "platform/ui/ui_painter.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"
#include "platform/ui/ui_pictures.h"

namespace vexa {

void UiPainter::syncPictures(const UiPictures& pictures) {
    if (pictures.revision() == picturesSeen_) return;
    // Entries carry the value the set's counter had when they were set: with picturesSeen_ at 5
    // and entries at 3, 5 and 7, only the last is copied.
    for (const auto& [name, entry] : pictures.entries())
        if (entry.revision > picturesSeen_) {
            sprites_.setPicture(name, entry.image);
            // Forgetting the earlier report lets the name be reported again if the sheet still
            // lacks it, as after an empty picture, which setPicture ignores.
            missing_.erase(name);
        }
    picturesSeen_ = pictures.revision();
}

const SpriteFrame& UiPainter::sprite(const std::string& name) {
    if (name.empty()) return sprites_.white();
    if (const SpriteFrame* f = sprites_.find(name)) return *f;
    if (missing_.insert(name).second && log_)
        log_->warn("ui: no sprite named '" + name + "'; drawing plain colour");
    return sprites_.white();
}

namespace {

// The selected widget's outline: four bars just outside its rectangle.
void appendOutline(UiMesh& mesh, const SpriteSheet& sheet, const UiNode& node, const UiHighlight& h) {
    const float w = h.width * std::min(node.unitScale.x, node.unitScale.y);
    if (w <= 0) return;
    const UiRect& r = node.rect;
    Color c = h.color;
    c.a *= node.alpha;
    const SpriteFrame& white = sheet.white();
    const Vector2 uv = sheet.uv(white, 0.5f, 0.5f);
    const auto bar = [&](float x0, float y0, float x1, float y1) { mesh.quad(x0, y0, x1, y1, uv.x, uv.y, uv.x, uv.y, c, 0); };
    // The top and bottom bars reach w past both sides and cover the corners; the side bars span
    // only the rectangle's height. No point is covered twice, so a translucent outline keeps an
    // even tone.
    bar(r.x - w, r.yMax(), r.xMax() + w, r.yMax() + w);
    bar(r.x - w, r.y - w, r.xMax() + w, r.y);
    bar(r.x - w, r.y, r.x, r.yMax());
    bar(r.xMax(), r.y, r.xMax() + w, r.yMax());
}

Color times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

} // namespace

bool UiPainter::paintAll(const UiLayout& layout, UiMesh& mesh) {
    for (const UiNode& node : layout.nodes) {
        if (node.alpha <= 0) continue;
        if (node.clipped && (node.clip.width <= 0 || node.clip.height <= 0)) continue;
        // Remembers where this node's vertices start, so that the clipping below cuts its image,
        // text and outline but not the nodes before it.
        const size_t first = mesh.vertices.size();
        const GameObject& o = *node.object;
        if (const Image* image = o.getComponent<Image>(); image && image->enabled()) {
            ImageStyle s;
            s.color = times(image->color, image->tint);
            s.color.a *= node.alpha;
            s.fillMethod = image->fillMethod;
            s.fillAmount = image->fillAmount;
            s.fillOrigin = image->fillOrigin;
            s.fillClockwise = image->fillClockwise;
            s.borderScale = std::min(node.unitScale.x, node.unitScale.y);
            const std::string& name = image->overrideSprite.empty() ? image->sprite : image->overrideSprite;
            // A plain-colour image has to fill its whole rectangle; keeping the aspect of the
            // square white sprite would shrink it to a square.
            s.preserveAspect = image->preserveAspect && !name.empty();
            appendImage(mesh, sprites_, sprite(name), node.rect, s);
        }
        if (const Text* text = o.getComponent<Text>();
            font_ && text && text->enabled() && !text->text.empty())
            if (!texts_.append(node, *text, *font_, glyphs_, mesh)) return false;
        if (node.object == layout.highlight.object) appendOutline(mesh, sprites_, node, layout.highlight);
        if (node.clipped) clipTriangles(mesh.vertices, first, node.clip);
    }
    return true;
}

const UiMesh& UiPainter::paint(const UiLayout& layout) {
    mesh_.vertices.clear();
    if (paintAll(layout, mesh_)) {
        texts_.endFrame();
        return mesh_;
    }
    // The atlas ran full of glyphs from earlier frames: start it afresh with this frame's.
    glyphs_.clear();
    // Triangles from the first pass point at places in the atlas as it was before the clear, so
    // the whole mesh is built again.
    mesh_.vertices.clear();
    if (!paintAll(layout, mesh_) && log_ && !atlasFullReported_) {
        atlasFullReported_ = true;
        log_->warn("ui: too many different glyphs for the atlas; some text is missing");
    }
    texts_.endFrame();
    return mesh_;
}

} // namespace vexa
