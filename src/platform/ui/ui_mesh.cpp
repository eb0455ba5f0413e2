/*
 * Builds the triangles the UI is drawn from. appendImage chooses the shape by fill method and adds
 * a plain quad, a grid of up to nine cells or a fan around the centre to the mesh's single vertex
 * list. Each three vertices in a row form one triangle, without indices, and both clipping and
 * area count on that. clipTriangles works on the tail of such a list, so content can be appended
 * first and cut to its mask afterwards.
 */
#include "platform/ui/ui_mesh.h"

#include <algorithm>
#include <cmath>

#include "platform/core/mathf.h"
#include "platform/ui/ui_sprites.h"

namespace vexa {

namespace {

// The closing 0 selects the sprite sheet as the texture.
UiVertex vertex(float x, float y, Vector2 uv, Color c) {
    return {x, y, uv.x, uv.y, c.r, c.g, c.b, c.a, 0};
}

// Point of the rect at fractions (fx, fy), with the sprite's texture coordinates there.
struct Mapper {
    // References only: a Mapper must not outlive the sheet, frame and rectangle it was made from.
    const SpriteSheet& sheet;
    const SpriteFrame& frame;
    const UiRect& rect;
    Color color;
    UiVertex at(float fx, float fy) const {
        return vertex(rect.x + fx * rect.width, rect.y + fy * rect.height, sheet.uv(frame, fx, fy), color);
    }
    // The same fractions cut both the rectangle and the picture, so a partial fill crops the
    // sprite instead of squeezing it.
    void quad(UiMesh& m, float fx0, float fy0, float fx1, float fy1) const {
        const UiVertex a = at(fx0, fy0), b = at(fx1, fy0), c = at(fx1, fy1), d = at(fx0, fy1);
        m.triangle(a, b, c);
        m.triangle(a, c, d);
    }
};

// The corners keep their border size while the edges and the centre stretch. The border's x, y, z
// and w are left, bottom, right and top.
void appendSliced(UiMesh& mesh, const SpriteSheet& sheet, const SpriteFrame& f, const UiRect& r,
                  const ImageStyle& s) {
    // Border widths in pixels, shrunk together when the rect cannot hold both sides.
    float l = f.border.x * s.borderScale, b = f.border.y * s.borderScale;
    float rr = f.border.z * s.borderScale, t = f.border.w * s.borderScale;
    // Borders of 12 and 12 in a width of 12 give k = 0.5, so each side gets 6 and the middle
    // column vanishes.
    if (l + rr > r.width && l + rr > 0) {
        const float k = r.width / (l + rr);
        l *= k, rr *= k;
    }
    if (b + t > r.height && b + t > 0) {
        const float k = r.height / (b + t);
        b *= k, t *= k;
    }
    const float xs[4] = {r.x, r.x + l, r.xMax() - rr, r.xMax()};
    const float ys[4] = {r.y, r.y + b, r.yMax() - t, r.yMax()};
    // The texture is cut at the full border even when the drawn border was shrunk, so its picture
    // gets smaller but stays whole. A 32 pixel sprite with borders of 8 is cut at 0.25 and 0.75.
    const float us[4] = {0, f.border.x / static_cast<float>(f.width),
                         1 - f.border.z / static_cast<float>(f.width), 1};
    const float vs[4] = {0, f.border.y / static_cast<float>(f.height),
                         1 - f.border.w / static_cast<float>(f.height), 1};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // A border of zero or a middle that was squeezed out leaves an empty cell, which emits
            // nothing.
            if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
            const Vector2 uv0 = sheet.uv(f, us[i], vs[j]), uv1 = sheet.uv(f, us[i + 1], vs[j + 1]);
            mesh.quad(xs[i], ys[j], xs[i + 1], ys[j + 1], uv0.x, uv0.y, uv1.x, uv1.y, s.color, 0);
        }
}

// Where a ray from the centre at angle a (radians, from +x anticlockwise) leaves the unit square [-1,1]^2.
Vector2 squareEdge(float a) {
    // The larger of the two is at least about 0.7, so the division is sound. 45 degrees gives (1,
    // 1), and 30 degrees gives (1, 0.58).
    const float c = std::cos(a), s = std::sin(a);
    const float m = std::max(std::fabs(c), std::fabs(s));
    return {c / m, s / m};
}

// Angles are collected as distances from the start, and dir turns them clockwise or anticlockwise
// only when points are made. A quarter fill from the bottom has the cuts 0, 45 and 90 degrees and
// becomes two triangles.
void appendRadial(UiMesh& mesh, const Mapper& map, const ImageStyle& s) {
    static constexpr float kStart[] = {-90, 0, 90, 180}; // bottom, right, top, left, in degrees
    const float start = kStart[std::clamp(s.fillOrigin, 0, 3)] * mathf::kDeg2Rad;
    const float sweep = std::clamp(s.fillAmount, 0.0f, 1.0f) * 2 * mathf::kPi * (s.fillClockwise ? -1 : 1);
    // Cut the sweep at the square's corners so every piece is a straight edge.
    std::vector<float> angles{0};
    const float dir = sweep < 0 ? -1.0f : 1.0f;
    // Eight steps go round twice, so each corner inside the sweep turns up twice; the check in the
    // loop below skips repeats that come out equal.
    for (int k = 0; k < 8; ++k) {
        // Corners lie at 45 + 90k degrees; find those within the sweep from start.
        float rel = (45 + 90 * static_cast<float>(k)) * mathf::kDeg2Rad - start;
        rel = std::fmod(rel * dir, 2 * mathf::kPi);
        if (rel < 0) rel += 2 * mathf::kPi;
        if (rel > 0 && rel < std::fabs(sweep)) angles.push_back(rel);
    }
    angles.push_back(std::fabs(sweep));
    std::sort(angles.begin(), angles.end());
    const UiVertex centre = map.at(0.5f, 0.5f);
    for (size_t i = 0; i + 1 < angles.size(); ++i) {
        if (angles[i + 1] <= angles[i]) continue;
        const Vector2 p = squareEdge(start + dir * angles[i]), q = squareEdge(start + dir * angles[i + 1]);
        // The unit square runs from -1 to 1 and the map from 0 to 1, hence the half and the
        // offset.
        mesh.triangle(centre, map.at(0.5f + p.x / 2, 0.5f + p.y / 2), map.at(0.5f + q.x / 2, 0.5f + q.y / 2));
    }
}

} // namespace

void UiMesh::quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1, Color c,
                  float glyph) {
    // The corners run a, b, d, e round the quad, and its two triangles share the diagonal from a
    // to d.
    const UiVertex a{x0, y0, u0, v0, c.r, c.g, c.b, c.a, glyph}, b{x1, y0, u1, v0, c.r, c.g, c.b, c.a, glyph};
    const UiVertex d{x1, y1, u1, v1, c.r, c.g, c.b, c.a, glyph}, e{x0, y1, u0, v1, c.r, c.g, c.b, c.a, glyph};
    // One resize rather than six push_backs: texts emit thousands of these each frame.
    const size_t n = vertices.size();
    vertices.resize(n + 6);
    UiVertex* v = vertices.data() + n;
    v[0] = a, v[1] = b, v[2] = d, v[3] = a, v[4] = d, v[5] = e;
}

void UiMesh::triangle(const UiVertex& a, const UiVertex& b, const UiVertex& c) {
    const UiVertex copies[3] = {a, b, c}; // they may lie in vertices, which resize moves
    vertices.insert(vertices.end(), copies, copies + 3);
}

namespace {

// Everything is blended except glyph, which names a texture and has no meaningful value in
// between.
UiVertex lerp(const UiVertex& a, const UiVertex& b, float t) {
    const auto m = [t](float x, float y) { return x + (y - x) * t; };
    return {m(a.x, b.x), m(a.y, b.y), m(a.u, b.u), m(a.v, b.v), m(a.r, b.r),
            m(a.g, b.g), m(a.b, b.b), m(a.a, b.a), a.glyph};
}

// One Sutherland-Hodgman pass: keeps the side where side(v) >= 0.
template <class Side> void clipPolygon(std::vector<UiVertex>& poly, std::vector<UiVertex>& out, Side side) {
    // poly holds the result on return, and out is left as storage for the next pass. An empty
    // polygon stays empty, as the loop with its modulo is not entered.
    out.clear();
    for (size_t i = 0; i < poly.size(); ++i) {
        const UiVertex& a = poly[i];
        const UiVertex& b = poly[(i + 1) % poly.size()];
        const float da = side(a), db = side(b);
        if (da >= 0) out.push_back(a);
        // The ends lie on different sides, so da - db cannot be zero. Distances 3 and -1 put the
        // cut at t = 0.75.
        if ((da >= 0) != (db >= 0)) out.push_back(lerp(a, b, da / (da - db)));
    }
    poly.swap(out);
}

} // namespace

// Results gather in kept and vertices is not changed until the loop ends, because t points into
// it.
void clipTriangles(std::vector<UiVertex>& vertices, size_t first, const UiRect& clip) {
    std::vector<UiVertex> kept, poly, scratch;
    for (size_t i = first; i + 2 < vertices.size(); i += 3) {
        const UiVertex* t = &vertices[i];
        const bool inside = [&] {
            for (int k = 0; k < 3; ++k)
                if (t[k].x < clip.x || t[k].x > clip.xMax() || t[k].y < clip.y || t[k].y > clip.yMax()) return false;
            return true;
        }();
        // Triangles fully inside are copied unchanged, which skips the four passes.
        if (inside) {
            kept.insert(kept.end(), t, t + 3);
            continue;
        }
        poly.assign(t, t + 3);
        clipPolygon(poly, scratch, [&](const UiVertex& v) { return v.x - clip.x; });
        clipPolygon(poly, scratch, [&](const UiVertex& v) { return clip.xMax() - v.x; });
        clipPolygon(poly, scratch, [&](const UiVertex& v) { return v.y - clip.y; });
        clipPolygon(poly, scratch, [&](const UiVertex& v) { return clip.yMax() - v.y; });
        // The clipped polygon is convex, so a fan from its first corner covers it. Four cuts leave
        // a triangle with at most 7 corners, which makes 5 triangles; fewer than 3 corners make
        // none.
        for (size_t k = 1; k + 1 < poly.size(); ++k) {
            kept.push_back(poly[0]);
            kept.push_back(poly[k]);
            kept.push_back(poly[k + 1]);
        }
    }
    vertices.resize(first);
    vertices.insert(vertices.end(), kept.begin(), kept.end());
}

// Half the cross product of two edges, taken without sign so that winding does not matter.
// Overlapping triangles are counted separately.
float UiMesh::area() const {
    float sum = 0;
    for (size_t i = 0; i + 2 < vertices.size(); i += 3) {
        const UiVertex &a = vertices[i], &b = vertices[i + 1], &c = vertices[i + 2];
        sum += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return sum;
}

void appendImage(UiMesh& mesh, const SpriteSheet& sheet, const SpriteFrame& frame, const UiRect& rect,
                 const ImageStyle& style) {
    if (rect.width <= 0 || rect.height <= 0 || style.color.a <= 0 || frame.height <= 0) return;
    UiRect r = rect;
    if (style.preserveAspect) {
        const float aspect = static_cast<float>(frame.width) / static_cast<float>(frame.height);
        // A sprite twice as wide as high in a 100 x 100 rect gets w = min(100, 200) = 100 and h =
        // 50, and is moved up by 25 to sit in the centre.
        const float w = std::min(r.width, r.height * aspect), h = w / aspect;
        r = {r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h};
    }
    const Mapper map{sheet, frame, r, style.color};
    const float amount = std::clamp(style.fillAmount, 0.0f, 1.0f);
    switch (style.fillMethod) {
    case FillMethod::None:
        if (frame.sliced())
            appendSliced(mesh, sheet, frame, r, style);
        else
            map.quad(mesh, 0, 0, 1, 1);
        return;
    case FillMethod::Horizontal:
        if (amount <= 0) return;
        // Origin 1 fills from the right, any other value from the left. An amount of 0.25 from the
        // right covers the fractions 0.75 to 1.
        if (style.fillOrigin == 1)
            map.quad(mesh, 1 - amount, 0, 1, 1);
        else
            map.quad(mesh, 0, 0, amount, 1);
        return;
    case FillMethod::Vertical:
        if (amount <= 0) return;
        if (style.fillOrigin == 1)
            map.quad(mesh, 0, 1 - amount, 1, 1);
        else
            map.quad(mesh, 0, 0, 1, amount);
        return;
    case FillMethod::Radial360:
        if (amount <= 0) return;
        // A full circle is the whole picture, so one quad replaces the fan.
        if (amount >= 1)
            map.quad(mesh, 0, 0, 1, 1);
        else
            appendRadial(mesh, map, style);
        return;
    }
}

} // namespace vexa
