/*
 * Walks the object trees under the given roots once and fills three hash tables, from which later
 * lookups are answered without touching the scene. The head of a path is looked up among the root
 * names, and the rest is followed one step of parent and child name at a time. The tables hold
 * plain pointers and own nothing, so an index must not be used once objects it covers are gone.
 */
#include "platform/assets/name_index.h"

#include <functional>

#include "platform/core/game_object.h"

namespace vexa {

size_t NameIndex::ChildHash::operator()(const ChildKey& k) const {
    return std::hash<const void*>{}(k.parent) ^ (std::hash<std::string>{}(k.name) * 31);
}

NameIndex::NameIndex(const std::vector<GameObject*>& roots) {
    // Depth first, children in order, without recursion: scenes may nest deeply.
    std::vector<GameObject*> stack;
    for (GameObject* root : roots) {
        rootsByName_[root->name].push_back(root);
        stack.push_back(root);
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            firstByName_.emplace(o->name, o);
            const auto& children = o->transform().children();
            for (Transform* c : children) firstChild_.emplace(ChildKey{o, c->gameObject().name}, &c->gameObject());
            // Pushed in reverse so that the first child is popped next. The emplace above keeps
            // the first object of a name, and this order makes that the first one depth first.
            for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(&(*it)->gameObject());
        }
    }
}

GameObject* NameIndex::below(GameObject* from, std::string_view path) const {
    if (path.empty() || path == ".") return from;
    while (from && !path.empty()) {
        const size_t slash = path.find('/');
        const auto it = firstChild_.find(ChildKey{from, std::string(path.substr(0, slash))});
        from = it == firstChild_.end() ? nullptr : it->second;
        // "A/B/C" goes on with "B/C"; without a slash the rest is empty and the loop ends.
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return from;
}

GameObject* NameIndex::find(std::string_view path) const {
    const size_t slash = path.find('/');
    if (const auto roots = rootsByName_.find(std::string(path.substr(0, slash))); roots != rootsByName_.end())
        for (GameObject* r : roots->second) {
            if (slash == std::string_view::npos) return r;
            if (GameObject* g = below(r, path.substr(slash + 1))) return g;
        }
    // A path with a slash must start at a root, so the search by bare name is not tried for it.
    if (slash != std::string_view::npos) return nullptr;
    const auto first = firstByName_.find(std::string(path));
    return first == firstByName_.end() ? nullptr : first->second;
}

} // namespace vexa
