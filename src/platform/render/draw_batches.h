#pragma once
// Solid meshes of one camera put together into shared draws, merged or instanced.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/core/color.h"

namespace vexa {

// Everything a solid mesh is drawn with but its placement: meshes with equal
// keys can go out in one draw.
struct DrawBatchKey {
    const void* mesh = nullptr; // the mesh on the GPU; none for small meshes merged whatever they are
    unsigned texture = 0;
    Color color;
    bool lit = true;
    bool specular = true;
    bool mirrored = false;
    friend bool operator==(const DrawBatchKey&, const DrawBatchKey&) = default;
};

// One draw: `count` items from `first` on in DrawBatches::order.
struct DrawBatch {
    size_t first = 0, count = 0;
};

// The items of a list grouped by key. Batches come in the order of their
// first item and keep their items in list order, so a list sorted near to
// far stays near to far batch by batch.
class DrawBatches {
public:
    // Replaces the contents; the storage is kept from call to call.
    void group(const std::vector<DrawBatchKey>& keys);

    std::vector<DrawBatch> batches;
    std::vector<uint32_t> order; // item indices, batch after batch

private:
    struct KeyHash {
        size_t operator()(const DrawBatchKey& k) const;
    };
    std::unordered_map<DrawBatchKey, uint32_t, KeyHash> index_; // batch of a key
    std::vector<uint32_t> batchOf_; // per item
    std::vector<size_t> fill_;      // per batch, the next free place in order
};

} // namespace vexa
