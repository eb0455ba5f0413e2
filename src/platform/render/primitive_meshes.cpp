#include "platform/render/primitive_meshes.h"

#include <mutex>
#include <unordered_map>

namespace vexa {

namespace {

struct Registry {
    std::mutex lock; // scenes may be read off the main thread
    std::unordered_map<std::string, std::weak_ptr<const Mesh>> shapes;
    size_t insertsSincePrune = 0;

    void pruneExpired() {
        std::erase_if(shapes, [](const auto& kv) { return kv.second.expired(); });
        insertsSincePrune = 0;
    }
};

Registry& registry() {
    static Registry r;
    return r;
}

} // namespace

std::shared_ptr<const Mesh> sharedPrimitive(const std::string& key, const std::function<Mesh()>& build) {
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    std::weak_ptr<const Mesh>& slot = r.shapes[key];
    if (auto mesh = slot.lock()) return mesh;
    auto mesh = std::make_shared<const Mesh>(build());
    slot = mesh;
    // Dead keys pile up across scene loads; sweep them now and then.
    if (++r.insertsSincePrune >= 64) r.pruneExpired();
    return mesh;
}

} // namespace vexa
