/*
 * Sorts box ids into the cells of a flat grid and looks them up by query box. file() sets the
 * axes, cell size and origin that range() uses both for filing and for queries, so the two agree
 * on cells. A find() over several cells gathers its result in scratch_, which the next such call
 * overwrites, so results must be used before then and one grid can't serve two threads at once.
 */
#include "platform/physics/bt_box_grid.h"

#include <algorithm>
#include <cmath>

namespace vexa::physics_detail {

namespace {

constexpr int kMaxCellsPerAxis = 1024;
// Boxes are filed, and queries look, a little wider than their bounds, so rounding never
// leaves one out.
constexpr btScalar kPadPerCell = 0.001f;

} // namespace

int BoxGrid::cellsCovered(const btVector3& lo, const btVector3& hi) const {
    const Range r = range(lo, hi);
    return (r.a1 - r.a0 + 1) * (r.b1 - r.b0 + 1);
}

void BoxGrid::file(const std::vector<Box>& boxes) {
    ids_.clear();
    // With no boxes there is one cell with offsets 0 and 0, so a query finds an empty list.
    start_.assign(2, 0);
    cellsA_ = cellsB_ = 1;
    if (boxes.empty()) return;
    btVector3 lo = boxes.front().lo, hi = boxes.front().hi;
    for (const Box& b : boxes) {
        lo.setMin(b.lo);
        hi.setMax(b.hi);
    }
    // The grid lies across the thinnest axis.
    const btVector3 extent = hi - lo;
    const int thin = extent.minAxis();
    axisA_ = thin == 0 ? 1 : 0;
    axisB_ = thin == 2 ? 1 : 2;
    // The floor keeps the cell size above zero when the boxes are flat or a single point.
    const btScalar a = std::max(extent[axisA_], btScalar(1e-6f)), b = std::max(extent[axisB_], btScalar(1e-6f));
    // Aims at one cell per box: 100 boxes over 100 by 25 units give sqrt(25) = 5 units a cell, so
    // 21 by 6 cells. The other two terms enlarge the cells where an axis would pass the limit.
    const btScalar size = std::max({std::sqrt(a * b / static_cast<btScalar>(boxes.size())),
                                    a / kMaxCellsPerAxis, b / kMaxCellsPerAxis});
    perUnit_ = 1 / size;
    pad_ = kPadPerCell * size;
    originA_ = lo[axisA_];
    originB_ = lo[axisB_];
    cellsA_ = std::clamp(static_cast<int>(a * perUnit_) + 1, 1, kMaxCellsPerAxis);
    cellsB_ = std::clamp(static_cast<int>(b * perUnit_) + 1, 1, kMaxCellsPerAxis);
    const auto cells = static_cast<size_t>(cellsA_) * static_cast<size_t>(cellsB_);
    start_.assign(cells + 1, 0);
    // Counted, then filed: each cell's ids side by side, ascending.
    std::vector<int> next;
    for (int pass = 0; pass < 2; ++pass) {
        for (size_t id = 0; id < boxes.size(); ++id) {
            const Range r = range(boxes[id].lo, boxes[id].hi);
            for (int ia = r.a0; ia <= r.a1; ++ia)
                for (int ib = r.b0; ib <= r.b1; ++ib) {
                    const auto c = static_cast<size_t>(ia) * static_cast<size_t>(cellsB_) + static_cast<size_t>(ib);
                    if (pass == 0) ++start_[c + 1];
                    else ids_[static_cast<size_t>(next[c]++)] = static_cast<int>(id);
                }
        }
        if (pass == 0) {
            // Running sums turn counts into offsets: cells with 2, 0 and 3 ids give start_ = 0, 2,
            // 2, 5.
            for (size_t c = 0; c < cells; ++c) start_[c + 1] += start_[c];
            ids_.resize(static_cast<size_t>(start_.back()));
            next.assign(start_.begin(), start_.end() - 1);
        }
    }
}

bool BoxGrid::find(const btVector3& lo, const btVector3& hi, int maxCells, const int*& first,
                   const int*& last) const {
    first = last = ids_.data();
    const Range r = range(lo, hi);
    if ((r.a1 - r.a0 + 1) * (r.b1 - r.b0 + 1) > maxCells) return false;
    auto at = [&](int ia, int ib) {
        return static_cast<size_t>(ia) * static_cast<size_t>(cellsB_) + static_cast<size_t>(ib);
    };
    // A single cell's ids are already ascending and unique, so they are handed out in place
    // without a copy.
    if (r.a0 == r.a1 && r.b0 == r.b1) {
        first = ids_.data() + start_[at(r.a0, r.b0)];
        last = ids_.data() + start_[at(r.a0, r.b0) + 1];
        return true;
    }
    scratch_.clear();
    for (int ia = r.a0; ia <= r.a1; ++ia)
        for (int ib = r.b0; ib <= r.b1; ++ib)
            scratch_.insert(scratch_.end(), ids_.begin() + start_[at(ia, ib)], ids_.begin() + start_[at(ia, ib) + 1]);
    // A box filed in several of the cells was gathered once for each; sorting brings the copies
    // together for unique to drop.
    std::sort(scratch_.begin(), scratch_.end());
    scratch_.erase(std::unique(scratch_.begin(), scratch_.end()), scratch_.end());
    first = scratch_.data();
    last = first + scratch_.size();
    return true;
}

} // namespace vexa::physics_detail
