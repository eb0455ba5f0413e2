#include "platform/ui/ui_painter.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/ui/font.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "platform/ui/ui_layout.h"

namespace vexa {

const SpriteFrame& UiPainter::sprite(const std::string& name) {
    if (name.empty()) return sprites_.white();
    if (const SpriteFrame* f = sprites_.find(name)) return *f;
    if (missing_.insert(name).second && log_)
        log_->print("ui: no sprite named '" + name + "'; drawing plain colour");
    return sprites_.white();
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
            if (!texts_.append(node, *text, *font_, glyphs_, mesh)) return false;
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
    mesh_.vertices.clear();
    if (!paintAll(layout, mesh_) && log_ && !atlasFullReported_) {
        atlasFullReported_ = true;
        log_->print("ui: too many different glyphs for the atlas; some text is missing");
    }
    texts_.endFrame();
    return mesh_;
}

} // namespace vexa
