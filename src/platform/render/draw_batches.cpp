/*
 * Groups items by equal key with a counting sort, in three passes: number the batches and count
 * their items, turn the counts into start offsets, then put each item index into its batch's next
 * free place.
 */
#include "platform/render/draw_batches.h"

#include <functional>

namespace vexa {

size_t DrawBatches::KeyHash::operator()(const DrawBatchKey& k) const {
    size_t h = std::hash<const void*>{}(k.mesh);
    const auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(k.texture);
    for (float f : {k.color.r, k.color.g, k.color.b, k.color.a}) mix(std::hash<float>{}(f));
    // One bit per flag, so different flag sets give different values.
    mix((k.lit ? 1u : 0u) | (k.mirrored ? 2u : 0u) | (k.specular ? 4u : 0u));
    return h;
}

void DrawBatches::group(const std::vector<DrawBatchKey>& keys) {
    batches.clear();
    batchOf_.clear();
    index_.clear();
    for (const DrawBatchKey& k : keys) {
        const auto [it, added] = index_.try_emplace(k, static_cast<uint32_t>(batches.size()));
        if (added) batches.push_back({});
        ++batches[it->second].count;
        batchOf_.push_back(it->second);
    }
    fill_.resize(batches.size());
    size_t at = 0;
    for (size_t b = 0; b < batches.size(); ++b) {
        batches[b].first = fill_[b] = at;
        at += batches[b].count;
    }
    order.resize(keys.size());
    // Keys A B A give counts 2 and 1, starts 0 and 2, and order 0 2 1.
    for (size_t i = 0; i < keys.size(); ++i) order[fill_[batchOf_[i]]++] = static_cast<uint32_t>(i);
}

} // namespace vexa
