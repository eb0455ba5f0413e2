#include "platform/render/primitive_meshes.h"

#include <mutex>
#include <unordered_map>

namespace vexa {

namespace {

struct Registry {
    std::mutex lock; // scenes may be read off the main thread
    std::unordered_map<std::string, std::weak_ptr<const Mesh>> shapes;
};

Registry& registry() {
    static Registry r;
    return r;
}

// Deletes the last holder's mesh and drops its key, so that nothing of a shape (key, link, the
// shared count) outlives the scenes that used it.
struct ForgetOnDelete {
    std::string key;
    void operator()(const Mesh* mesh) const {
        delete mesh;
        Registry& r = registry();
        std::lock_guard guard(r.lock);
        // A newer mesh of the same key may hold the slot already.
        if (auto it = r.shapes.find(key); it != r.shapes.end() && it->second.expired()) r.shapes.erase(it);
    }
};

} // namespace

std::shared_ptr<const Mesh> sharedPrimitive(const std::string& key, const std::function<Mesh()>& build) {
    Registry& r = registry();
    {
        std::lock_guard guard(r.lock);
        if (auto it = r.shapes.find(key); it != r.shapes.end())
            if (auto mesh = it->second.lock()) return mesh;
    }
    // Built unlocked: a mesh that is not kept deletes itself through the registry.
    std::shared_ptr<const Mesh> mesh(new Mesh(build()), ForgetOnDelete{key});
    std::lock_guard guard(r.lock);
    std::weak_ptr<const Mesh>& slot = r.shapes[key];
    if (auto other = slot.lock()) return other; // another thread built it meanwhile
    slot = mesh;
    return mesh;
}

size_t sharedPrimitiveCount() {
    Registry& r = registry();
    std::lock_guard guard(r.lock);
    return r.shapes.size();
}

} // namespace vexa
