// Solid meshes of a camera grouped into instanced draws.
#include <gtest/gtest.h>

#include <vector>

#include "platform/render/draw_batches.h"

using namespace vexa;

namespace {

// Their addresses serve as two different mesh identities; the equal values do not matter.
const int kWheel = 0, kBody = 0;
const void* const wheel = &kWheel;
const void* const body = &kBody;

// The item indices of each batch, batch by batch.
std::vector<std::vector<uint32_t>> grouped(const std::vector<DrawBatchKey>& keys) {
    // A batch is a range of order, which holds item indices. For keys b, w, b, w, w, order is 0,
    // 2, 1, 3, 4 and the ranges are (first 0, count 2) and (first 2, count 3).
    DrawBatches b;
    b.group(keys);
    std::vector<std::vector<uint32_t>> out;
    for (const DrawBatch& batch : b.batches)
        out.emplace_back(b.order.begin() + static_cast<long>(batch.first),
                         b.order.begin() + static_cast<long>(batch.first + batch.count));
    return out;
}

} // namespace

TEST(DrawBatches, EqualKeysShareADrawInTheOrderOfTheirFirstItem) {
    const DrawBatchKey w{wheel, 0, Color::black()}, b{body, 0, Color::white()};
    // Equal keys need not be neighbours to share a draw.
    EXPECT_EQ(grouped({b, w, b, w, w}), (std::vector<std::vector<uint32_t>>{{0, 2}, {1, 3, 4}}));
    EXPECT_TRUE(grouped({}).empty());
}

TEST(DrawBatches, AnythingDrawnDifferentlyIsABatchOfItsOwn) {
    const DrawBatchKey w{wheel, 0, Color::black()};
    // Each copy differs from w in one field. The plain w at the end must still join item 0 across
    // all of them, giving {0, 7}.
    DrawBatchKey texture = w, colour = w, unlit = w, matte = w, mirrored = w, mesh = w;
    texture.texture = 7;
    colour.color.a = 0.5f;
    unlit.lit = false;
    matte.specular = false;
    mirrored.mirrored = true;
    mesh.mesh = body;
    EXPECT_EQ(grouped({w, texture, colour, unlit, matte, mirrored, mesh, w}),
              (std::vector<std::vector<uint32_t>>{{0, 7}, {1}, {2}, {3}, {4}, {5}, {6}}));
}

// The storage is reused: a second list leaves nothing of the first behind.
TEST(DrawBatches, GroupingAgainReplacesTheBatches) {
    const DrawBatchKey w{wheel, 0, Color::black()}, b{body, 0, Color::white()};
    DrawBatches batches;
    batches.group({w, w, b, w});
    // Shorter than the first list, so leftover indices or counts would show.
    batches.group({b, w});
    ASSERT_EQ(batches.batches.size(), 2u);
    EXPECT_EQ(batches.order, (std::vector<uint32_t>{0, 1}));
    EXPECT_EQ(batches.batches[1].first, 1u);
    EXPECT_EQ(batches.batches[1].count, 1u);
}
