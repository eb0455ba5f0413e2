/*
 * Builds a flat square of ground that leaves out the parts hidden under other meshes. The covers
 * are first marked on a grid of test points, which is then turned into running sums, so that the
 * open points in a rectangle can be counted at a fixed cost. A quadtree asks for those counts to
 * drop, keep or split each square, and the kept ones become quads of one mesh. The order matters:
 * all covers go in before the sums are made, and the sums must exist before the first count.
 */
#include "platform/track/ground_mesh.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "platform/track/primitives.h"

namespace vexa {

namespace {

constexpr float kSpacing = 0.5f;  // between the points tested for cover
// Squares of different sizes meet along their edges, and the overlap leaves no crack between them.
constexpr float kOverlap = 0.01f; // of each square over its neighbours

// Which points of a grid over the square lie under a cover, counted so that any rectangle of
// points can be asked how many are open.
class CoverGrid {
    template <class T> static auto& at(T& v, int x, int z, int w) {
        return v[static_cast<size_t>(z) * static_cast<size_t>(w) + static_cast<size_t>(x)];
    }

public:
    // One point more than there are steps, so both borders are tested: a size of 10 gives 21
    // points a side.
    CoverGrid(float size, Vector2 centre) : half_(size / 2), centre_(centre) {
        n_ = static_cast<int>(std::ceil(size / kSpacing)) + 1;
        covered_.assign(static_cast<size_t>(n_) * static_cast<size_t>(n_), 0);
    }

    // Moves each triangle into square space, where the corner is at zero, and marks the points
    // under it. A triangle with even one vertex above flatBelow covers nothing, and one with an
    // index out of range is skipped.
    void cover(const Mesh& m, float flatBelow) {
        for (size_t t = 0; t + 2 < m.triangles.size(); t += 3) {
            const uint32_t i[3] = {m.triangles[t], m.triangles[t + 1], m.triangles[t + 2]};
            if (i[0] >= m.vertices.size() || i[1] >= m.vertices.size() || i[2] >= m.vertices.size()) continue;
            Vector2 p[3];
            bool flat = true;
            for (int k = 0; k < 3; ++k) {
                const Vector3 v = m.vertices[i[k]];
                flat = flat && v.y <= flatBelow;
                p[k] = {v.x - centre_.x + half_, v.z - centre_.y + half_};
            }
            if (flat) triangle(p[0], p[1], p[2]);
        }
    }

    // Sums of open points, so a rectangle's count is four look-ups.
    void finish() {
        // Entry (x + 1, z + 1) counts the open points from the corner up to and including (x, z).
        // The extra first row and column stay zero, so rectangles touching the border need no
        // special case.
        open_.assign(static_cast<size_t>(n_ + 1) * static_cast<size_t>(n_ + 1), 0);
        for (int z = 0; z < n_; ++z)
            for (int x = 0; x < n_; ++x)
                at(open_, x + 1, z + 1, n_ + 1) = at(open_, x, z + 1, n_ + 1) + at(open_, x + 1, z, n_ + 1) -
                                                  at(open_, x, z, n_ + 1) +
                                                  (covered_[static_cast<size_t>(z) * n_ + x] ? 0 : 1);
    }

    // Open points and all points within [x0, x1] x [z0, z1] (square space, 0..size), clamped.
    std::pair<int, int> count(float x0, float z0, float x1, float z1) const {
        // Rounds outwards to the surrounding points: 0.6 to 1.2 takes in indices 1 to 3, the
        // points at 0.5, 1.0 and 1.5.
        const int a = std::clamp(static_cast<int>(std::floor(x0 / kSpacing)), 0, n_ - 1);
        const int b = std::clamp(static_cast<int>(std::ceil(x1 / kSpacing)), 0, n_ - 1);
        const int c = std::clamp(static_cast<int>(std::floor(z0 / kSpacing)), 0, n_ - 1);
        const int d = std::clamp(static_cast<int>(std::ceil(z1 / kSpacing)), 0, n_ - 1);
        const int w = n_ + 1;
        // The part before both a and c is subtracted twice, so it is added back once.
        const int open =
            at(open_, b + 1, d + 1, w) - at(open_, a, d + 1, w) - at(open_, b + 1, c, w) + at(open_, a, c, w);
        return {open, (b - a + 1) * (d - c + 1)};
    }

private:
    void triangle(Vector2 a, Vector2 b, Vector2 c) {
        // Twice the signed area; its sign tells the winding, and triangles with next to no area
        // are skipped.
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::fabs(area) < 1e-8f) return;
        // Rounds inwards, as only points within the triangle's bounds can be covered, and trims to
        // the grid.
        const int x0 = std::max(static_cast<int>(std::ceil(std::min({a.x, b.x, c.x}) / kSpacing)), 0);
        const int x1 = std::min(static_cast<int>(std::floor(std::max({a.x, b.x, c.x}) / kSpacing)), n_ - 1);
        const int z0 = std::max(static_cast<int>(std::ceil(std::min({a.y, b.y, c.y}) / kSpacing)), 0);
        const int z1 = std::min(static_cast<int>(std::floor(std::max({a.y, b.y, c.y}) / kSpacing)), n_ - 1);
        const auto edge = [&](Vector2 p, Vector2 q, float x, float z) {
            // The winding's sign makes the inner side positive for either vertex order.
            return ((q.x - p.x) * (z - p.y) - (q.y - p.y) * (x - p.x)) * (area > 0 ? 1.0f : -1.0f);
        };
        for (int z = z0; z <= z1; ++z)
            for (int x = x0; x <= x1; ++x) {
                const float px = static_cast<float>(x) * kSpacing, pz = static_cast<float>(z) * kSpacing;
                // Points exactly on an edge count as covered, so no open line is left where two
                // triangles meet.
                if (edge(a, b, px, pz) >= 0 && edge(b, c, px, pz) >= 0 && edge(c, a, px, pz) >= 0)
                    covered_[static_cast<size_t>(z) * n_ + x] = 1;
            }
    }

    float half_;
    Vector2 centre_;
    int n_ = 0;
    std::vector<uint8_t> covered_;
    std::vector<int> open_;
};

// Drops, keeps or quarters squares, starting from the whole one. It refers to the grid without
// owning it, so the grid must outlive it.
struct Quadtree {
    const CoverGrid& grid;
    float size, margin, finest;
    MeshBuilder out;

    void square(float x0, float z0, float w) {
        const float x1 = x0 + w, z1 = z0 + w;
        // Hidden with a margin to spare: left out.
        if (grid.count(x0 - margin, z0 - margin, x1 + margin, z1 + margin).first == 0) return;
        const auto [open, all] = grid.count(x0, z0, x1, z1);
        // A mixed square of the finest size is kept whole, so the ground runs on a little under
        // the cover's edge. From 16 units with finest at 1, a square is split at most four times.
        if (open == all || w <= finest) {
            emit(x0, z0, x1, z1);
            return;
        }
        const float h = w / 2;
        square(x0, z0, h);
        square(x0 + h, z0, h);
        square(x0, z0 + h, h);
        square(x0 + h, z0 + h, h);
    }

    void emit(float x0, float z0, float x1, float z1) {
        // The overlap stops at the outer border, so the ground keeps its exact size.
        x0 = std::max(x0 - kOverlap, 0.0f);
        z0 = std::max(z0 - kOverlap, 0.0f);
        x1 = std::min(x1 + kOverlap, size);
        z1 = std::min(z1 + kOverlap, size);
        const float h = size / 2;
        const Vector3 p0{x0 - h, 0, z0 - h}, p1{x0 - h, 0, z1 - h}, p2{x1 - h, 0, z1 - h},
            p3{x1 - h, 0, z0 - h};
        out.quadFacing(p0, p1, p2, p3, Vector3::up());
    }
};

} // namespace

// The mesh is centred on its own origin: centre only serves to line the covers up with the grid
// and is not added to the vertices.
Mesh makeGroundAround(float size, Vector2 centre, const std::vector<const Mesh*>& covers, float flatBelow,
                      float margin, float finest) {
    size = std::max(size, kSpacing);
    CoverGrid grid(size, centre);
    for (const Mesh* m : covers)
        if (m) grid.cover(*m, flatBelow);
    grid.finish();
    // Holding finest to the grid spacing or more also ensures that the splitting ends.
    Quadtree tree{grid, size, std::max(margin, 0.0f), std::max(finest, kSpacing), {}};
    tree.square(0, 0, size);
    Mesh m = tree.out.take("ground");
    // Uvs in units from the square's corner, as makePlane's, so the pieces tile as one plane.
    for (size_t i = 0; i < m.vertices.size(); ++i)
        m.uv[i] = {m.vertices[i].x + size / 2, m.vertices[i].z + size / 2};
    return m;
}

} // namespace vexa
