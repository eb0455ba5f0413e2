/*
 * Packs glyph bitmaps left to right on shelves, opening a new shelf below when a row is full. A
 * known key returns its old slot without touching the pixels. After a nullopt for lack of room,
 * the caller can clear() and place its glyphs again.
 */
#include "platform/ui/glyph_atlas.h"

#include <algorithm>

#include "platform/ui/font.h"

namespace vexa {

namespace {
constexpr int kGap = 1; // clear texels between glyphs, against filtering bleed
}

GlyphAtlas::GlyphAtlas(int size)
    : size_(size), pixels_(static_cast<size_t>(size) * static_cast<size_t>(size)) {}

std::optional<GlyphAtlas::Slot> GlyphAtlas::place(uint64_t key, const GlyphBitmap& glyph) {
    if (auto it = slots_.find(key); it != slots_.end()) return it->second;
    const int w = glyph.width, h = glyph.height;
    if (w + 2 * kGap > size_ || h + 2 * kGap > size_) return std::nullopt;
    // At size 1024 with shelfX_ 1000, a glyph 23 wide still fits and one 24 wide starts a new
    // shelf.
    if (shelfX_ + w + kGap > size_) {
        shelfY_ += shelfHeight_ + kGap;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    if (shelfY_ + h + 2 * kGap > size_) return std::nullopt;
    Slot s{shelfX_ + kGap, shelfY_ + kGap, w, h};
    for (int y = 0; y < h; ++y)
        std::copy_n(glyph.coverage.begin() + static_cast<ptrdiff_t>(y) * w, w,
                    pixels_.begin() + static_cast<ptrdiff_t>(s.y + y) * size_ + s.x);
    shelfX_ += w + kGap;
    shelfHeight_ = std::max(shelfHeight_, h + kGap);
    slots_.emplace(key, s);
    dirty_ = true;
    return s;
}

void GlyphAtlas::clear() {
    // place() writes only the glyph's own rectangle, so old coverage would otherwise show in the
    // gaps.
    std::fill(pixels_.begin(), pixels_.end(), uint8_t{0});
    slots_.clear();
    shelfX_ = shelfY_ = shelfHeight_ = 0;
    dirty_ = true;
    ++generation_;
}

} // namespace vexa
