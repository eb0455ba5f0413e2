/*
 * Draws the built-in sprites from signed distance functions into a sheet of fixed width, then
 * takes in run-time pictures on shelves below them. The constructor lays the sprites out in a grid
 * and leaves the shelf position under the last row; setPicture moves on from there and lengthens
 * the sheet when needed. Frames hold pixel positions, and uv turns them into texture coordinates
 * using the sheet's current size.
 */
#include "platform/ui/ui_sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace vexa {

namespace {

constexpr int kCell = 64; // sprite size, pixels
constexpr int kPad = 2;   // clear pixels between sprites, against filtering bleed
constexpr int kSheetWidth = 1024;

using Shape = std::function<float(float x, float y)>; // signed distance in pixels, negative inside; y down

// Projects p onto the line through a and b and clamps the result to the segment's ends. The lower
// bound on the divisor keeps a segment of zero length from dividing by zero.
float segmentDistance(Vector2 p, Vector2 a, Vector2 b) {
    const Vector2 ab = b - a, ap = p - a;
    const float t = std::clamp((ap.x * ab.x + ap.y * ab.y) / std::max(ab.sqrMagnitude(), 1e-6f), 0.0f, 1.0f);
    return (ap - ab * t).magnitude();
}

// Takes the distance to the nearest edge and makes it negative when a ray from the point crosses
// the outline an odd number of times. The points may run either way round, and the last one is
// joined to the first.
Shape polygon(std::vector<Vector2> points) {
    return [points = std::move(points)](float x, float y) {
        const Vector2 p{x, y};
        bool inside = false;
        float d = 1e9f;
        for (size_t i = 0, j = points.size() - 1; i < points.size(); j = i++) {
            const Vector2 a = points[i], b = points[j];
            // The first test is true only when the edge's ends lie on different sides of y, so b.y
            // - a.y is not zero in the division.
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
            d = std::min(d, segmentDistance(p, a, b));
        }
        return inside ? -d : d;
    };
}

Shape mirrored(Shape s) {
    return [s = std::move(s)](float x, float y) { return s(kCell - x, y); };
}
// Samples the source at (64 - y, x): the left arrow's tip at (6, 32) appears at (32, 58), near the
// bottom, since y runs down.
Shape rotatedQuarter(Shape s) { // a quarter turn anticlockwise on screen
    return [s = std::move(s)](float x, float y) { return s(kCell - y, x); };
}

// Distance to a square of the given half size centred in the cell, with rounded corners. With half
// 31 and radius 16 the centre gives qx = qy = -15 and a result of -15 - 16 = -31, the depth below
// the nearest side.
float roundedBox(float x, float y, float half, float radius) {
    const float qx = std::fabs(x - kCell / 2.0f) - (half - radius),
                qy = std::fabs(y - kCell / 2.0f) - (half - radius);
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

} // namespace

SpriteSheet::SpriteSheet() {
    const float c = kCell / 2.0f;
    const Shape arrowLeft = polygon({{6, 32}, {30, 8}, {30, 22}, {58, 22}, {58, 42}, {30, 42}, {30, 56}});
    const Shape pointLeft = polygon({{14, 32}, {46, 12}, {46, 52}});
    struct Def {
        const char* name;
        Shape shape;
        float border = 0;
    };
    // "white" has to stay first, because white() returns the front frame.
    std::vector<Def> defs = {
        {"white", [](float, float) { return -100.0f; }},
        {"circle", [c](float x, float y) { return std::hypot(x - c, y - c) - (c - 1); }},
        {"ring", [c](float x, float y) { return std::fabs(std::hypot(x - c, y - c) - (c - 6)) - 5; }},
        {"rounded", [](float x, float y) { return roundedBox(x, y, kCell / 2.0f - 1, 16); }, 20},
        // The rounded box's outline alone: a card frame that lets a 3D view show through.
        {"rounded_frame", [](float x, float y) { return std::fabs(roundedBox(x, y, kCell / 2.0f - 3, 16)) - 2; }, 20},
        {"arrow_left", arrowLeft},
        {"arrow_right", mirrored(arrowLeft)},
        {"arrow_up", rotatedQuarter(mirrored(arrowLeft))},
        {"arrow_down", rotatedQuarter(arrowLeft)},
        {"triangle", polygon({{32, 4}, {60, 58}, {4, 58}})},
        // A lightning bolt.
        {"nitro", polygon({{38, 2}, {12, 36}, {29, 36}, {22, 62}, {52, 24}, {35, 24}, {44, 2}})},
        // Key and pad-button glyphs of the hint bars: a key cap with small corners (sliced), a
        // pill whose ends stay round at any width, small pointing triangles and a d-pad cross.
        {"keycap", [](float x, float y) { return roundedBox(x, y, kCell / 2.0f - 1, 10); }, 12},
        {"pill", [c](float x, float y) { return roundedBox(x, y, kCell / 2.0f - 1, c - 1); }, 32},
        {"point_left", pointLeft},
        {"point_right", mirrored(pointLeft)},
        {"point_up", rotatedQuarter(mirrored(pointLeft))},
        {"point_down", rotatedQuarter(pointLeft)},
        {"dpad", polygon({{22, 2}, {42, 2}, {42, 22}, {62, 22}, {62, 42}, {42, 42}, {42, 62}, {22, 62}, {22, 42},
                          {2, 42}, {2, 22}, {22, 22}})},
    };
    // 1024 / 66 gives 15 sprites a row, so the 18 shapes take (18 + 14) / 15 = 2 rows and the
    // sheet starts 2 * 66 + 2 = 134 pixels high.
    const int perRow = kSheetWidth / (kCell + kPad);
    const int rows = (static_cast<int>(defs.size()) + perRow - 1) / perRow;
    image_ = PixelImage(kSheetWidth, rows * (kCell + kPad) + kPad);
    for (size_t i = 0; i < defs.size(); ++i) {
        const int col = static_cast<int>(i) % perRow, row = static_cast<int>(i) / perRow;
        SpriteFrame f;
        f.name = defs[i].name;
        f.x = kPad + col * (kCell + kPad);
        f.y = kPad + row * (kCell + kPad);
        f.width = f.height = kCell;
        f.border = Vector4{defs[i].border, defs[i].border, defs[i].border, defs[i].border};
        for (int y = 0; y < kCell; ++y)
            for (int x = 0; x < kCell; ++x) {
                const float d = defs[i].shape(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
                // Spreads the edge over one pixel: a distance of -0.5 or less is opaque, 0 is half
                // covered, and 0.5 or more is clear.
                const float alpha = std::clamp(0.5f - d, 0.0f, 1.0f);
                uint8_t* p = image_.at(f.x + x, f.y + y);
                // Clear pixels are white too, so filtering across an edge blends only alpha and
                // does not darken the rim.
                p[0] = p[1] = p[2] = 255;
                p[3] = static_cast<uint8_t>(std::lround(alpha * 255));
            }
        frames_.push_back(std::move(f));
    }
    shelfX_ = kPad;
    shelfY_ = image_.height;
}

void SpriteSheet::setPicture(const std::string& name, const PixelImage& picture) {
    // A picture wider than 1020 pixels loses its right-hand columns; the height has no limit, as
    // the sheet grows downward.
    const int w = std::min(picture.width, kSheetWidth - 2 * kPad), h = picture.height;
    if (w <= 0 || h <= 0) return;
    SpriteFrame* f = nullptr;
    for (SpriteFrame& g : frames_)
        if (g.name == name) f = &g;
    // With the size unchanged the pixels are overwritten in place. Otherwise the picture gets a
    // new place, and the frame keeps its position in frames_ but points there.
    if (!f || f->width != w || f->height != h) {
        // Two pictures 500 wide fit on a shelf: the second starts at 504 and ends at 1004. A third
        // would start at 1006, so it opens a new shelf below the tallest picture of this one.
        if (shelfX_ + w + kPad > kSheetWidth) {
            shelfX_ = kPad;
            shelfY_ += shelfHeight_ + kPad;
            shelfHeight_ = 0;
        }
        const int needed = shelfY_ + h + kPad;
        if (needed > image_.height) {
            PixelImage grown(kSheetWidth, needed);
            // The width stays the same, so the old rows copy over as one block and frames keep
            // their pixel positions. Texture coordinates divide by the height, so those computed
            // before the growth no longer fit.
            std::copy(image_.rgba.begin(), image_.rgba.end(), grown.rgba.begin());
            image_ = std::move(grown);
        }
        // Adding a frame can move the whole vector, so f is taken afterwards, and references
        // obtained earlier from find or white must not be kept across this call.
        if (!f) {
            SpriteFrame added;
            added.name = name;
            frames_.push_back(std::move(added));
            f = &frames_.back();
        }
        f->x = shelfX_;
        f->y = shelfY_;
        f->width = w;
        f->height = h;
        f->border = Vector4{};
        shelfX_ += w + kPad;
        shelfHeight_ = std::max(shelfHeight_, h);
    }
    for (int y = 0; y < h; ++y)
        std::copy_n(picture.at(0, y), static_cast<size_t>(w) * 4, image_.at(f->x, f->y + y));
    ++revision_;
}

const SpriteFrame* SpriteSheet::find(std::string_view name) const {
    for (const SpriteFrame& f : frames_)
        if (f.name == name) return &f;
    return nullptr;
}

Vector2 SpriteSheet::uv(const SpriteFrame& f, float fx, float fy) const {
    // Edges sample the outermost texel centres, so nothing of the neighbours bleeds in.
    const float x = static_cast<float>(f.x) + 0.5f + fx * static_cast<float>(f.width - 1);
    // fy counts up from the bottom while rows count down: for a 64-pixel frame at y = 2, fy = 0
    // gives 65.5 and fy = 1 gives 2.5.
    const float y = static_cast<float>(f.y) + 0.5f + (1 - fy) * static_cast<float>(f.height - 1);
    return {x / static_cast<float>(image_.width), y / static_cast<float>(image_.height)};
}

} // namespace vexa
