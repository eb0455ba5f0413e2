#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/vector.h"
#include "platform/render/pixel_image.h"

namespace vexa {

// A sprite's place in the sheet (pixels, rows from the top) and its slicing
// border (sprite pixels kept unstretched at each edge: x left, y bottom,
// z right, w top; zero: stretched whole).
struct SpriteFrame {
    std::string name;
    int x = 0, y = 0, width = 0, height = 0;
    Vector4 border;
    bool sliced() const { return border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0; }
};

// The UI's sprites, drawn from shapes into one white-on-clear sheet that
// images tint: "circle", "ring", "rounded" and its outline "rounded_frame" (sliced), "arrow_left",
// "arrow_right", "arrow_up", "arrow_down", "nitro", "triangle", the hint glyphs
// "keycap" and "pill" (sliced), "point_left", "point_right", "point_up",
// "point_down" and "dpad", and "white" (what a plain-colour image uses). CPU only; the overlay uploads image().
class SpriteSheet {
public:
    SpriteSheet();
    const SpriteFrame* find(std::string_view name) const; // nullptr for an unknown name
    const SpriteFrame& white() const { return frames_.front(); }
    const std::vector<SpriteFrame>& frames() const { return frames_; }
    const PixelImage& image() const { return image_; }
    // Texture coordinates of a point of a frame given as fractions from its bottom-left.
    Vector2 uv(const SpriteFrame& f, float fx, float fy) const;

    // Copies a picture into the sheet under its name, below the sprites (the sheet grows
    // downward), or over the old one of that name when it has the same size.
    void setPicture(const std::string& name, const PixelImage& picture);
    // Goes up whenever the sheet's pixels or size change.
    unsigned revision() const { return revision_; }

private:
    std::vector<SpriteFrame> frames_;
    PixelImage image_;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;  // where the next picture goes
    unsigned revision_ = 0;
};

} // namespace vexa
