#pragma once
#include <cstdint>
#include <set>
#include <string>

#include "platform/ui/glyph_atlas.h"
#include "platform/ui/text_mesh_cache.h"
#include "platform/ui/ui_mesh.h"
#include "platform/ui/ui_sprites.h"

namespace vexa {

class Font;
class Log;
class UiPictures;
struct UiLayout;
struct UiNode;

// Turns a laid-out UI into triangles over the sprite sheet and the glyph
// atlas, without touching the GPU. Without a font texts are left out. Texts
// keep their glyphs from frame to frame (see TextMeshCache).
class UiPainter {
public:
    UiPainter(Font* font, Log* log) : font_(font), log_(log) {}

    // The triangles of this frame; the buffer is reused from frame to frame.
    const UiMesh& paint(const UiLayout& layout);

    const SpriteSheet& sprites() const { return sprites_; }
    // Takes the pictures set since the last call into the sprite sheet.
    void syncPictures(const UiPictures& pictures);
    GlyphAtlas& glyphs() { return glyphs_; }
    const TextMeshCache& textCache() const { return texts_; }

private:
    bool paintAll(const UiLayout& layout, UiMesh& mesh); // false when the glyph atlas ran full
    const SpriteFrame& sprite(const std::string& name);

    Font* font_;
    Log* log_;
    SpriteSheet sprites_;
    GlyphAtlas glyphs_;
    TextMeshCache texts_;
    std::set<std::string, std::less<>> missing_; // sprite names already reported
    bool atlasFullReported_ = false;
    uint64_t picturesSeen_ = 0;
    UiMesh mesh_;
};

} // namespace vexa
