#pragma once
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

namespace vexa {

struct GlyphBitmap;

// Glyph coverage packed into one square 8-bit texture in shelves, rows from
// the top. CPU side; whoever draws uploads pixels() when dirty().
class GlyphAtlas {
public:
    struct Slot {
        int x = 0, y = 0, width = 0, height = 0;
    };

    explicit GlyphAtlas(int size = 1024);
    int size() const { return size_; }
    // Where the glyph (keyed by the caller) sits, placing it on first use;
    // nullopt when the atlas is full.
    std::optional<Slot> place(uint64_t key, const GlyphBitmap& glyph);
    // Empties the atlas (when it is full, the frame is placed again).
    void clear();
    // Changes whenever clear() moves glyphs, so slots kept from before can be told stale.
    uint64_t generation() const { return generation_; }

    const std::vector<uint8_t>& pixels() const { return pixels_; }
    bool dirty() const { return dirty_; }
    void markUploaded() { dirty_ = false; }

private:
    int size_;
    std::vector<uint8_t> pixels_;
    std::unordered_map<uint64_t, Slot> slots_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    bool dirty_ = true;
    uint64_t generation_ = 0;
};

} // namespace vexa
