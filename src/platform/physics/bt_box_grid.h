#pragma once
// Boxes filed by a grid over the two widest axes of their joint bounds, so a query box meets
// only the boxes of the few cells it covers: the tool behind the ray scene and the mesh grids.
#include <LinearMath/btVector3.h>

#include <vector>

namespace vexa::physics_detail {

class BoxGrid {
public:
    struct Box {
        btVector3 lo, hi;
    };
    // Files the boxes (their ids are their places in the list), cells holding a few each.
    void file(const std::vector<Box>& boxes);
    // How many cells a box covers.
    int cellsCovered(const btVector3& lo, const btVector3& hi) const;
    // The ids of every box that may meet [lo, hi], ascending, each once; false, finding nothing,
    // when [lo, hi] covers more than `maxCells` cells.
    bool find(const btVector3& lo, const btVector3& hi, int maxCells, const int*& first, const int*& last) const;

private:
    struct Range {
        int a0, a1, b0, b1;
    };
    Range range(const btVector3& lo, const btVector3& hi) const {
        return {cell(lo[axisA_] - pad_, originA_, cellsA_), cell(hi[axisA_] + pad_, originA_, cellsA_),
                cell(lo[axisB_] - pad_, originB_, cellsB_), cell(hi[axisB_] + pad_, originB_, cellsB_)};
    }
    // Clamped to the grid: what lies beyond its edge is filed in the edge cells (and NaN in the first).
    int cell(btScalar at, btScalar origin, int cells) const {
        const btScalar c = (at - origin) * perUnit_;
        if (!(c >= 1)) return 0;
        return c >= static_cast<btScalar>(cells - 1) ? cells - 1 : static_cast<int>(c);
    }

    int axisA_ = 0, axisB_ = 2;
    btScalar originA_ = 0, originB_ = 0, perUnit_ = 1, pad_ = 0; // cells per unit
    int cellsA_ = 1, cellsB_ = 1;
    std::vector<int> start_; // per cell, into ids_, and one past the last cell
    std::vector<int> ids_;   // ascending in each cell
    mutable std::vector<int> scratch_;
};

} // namespace vexa::physics_detail
