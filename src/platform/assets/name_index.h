#pragma once
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vexa {

class GameObject;

// Finds objects of a scene by the paths files name them with, in constant time a lookup, so a
// file of n objects with n references loads in about n steps. A path starts at a root
// ("Root/Child/Leaf": the first child of each name at every level, trying roots of the head's
// name in order); a bare name is a root of that name, else the first object of that name,
// depth first. The index sees the objects as they were when it was built.
class NameIndex {
public:
    explicit NameIndex(const std::vector<GameObject*>& roots);

    GameObject* find(std::string_view path) const;

private:
    struct ChildKey {
        const GameObject* parent;
        std::string name;
        bool operator==(const ChildKey&) const = default;
    };
    struct ChildHash {
        size_t operator()(const ChildKey& k) const;
    };
    GameObject* below(GameObject* from, std::string_view path) const;

    std::unordered_map<std::string, std::vector<GameObject*>> rootsByName_;
    std::unordered_map<std::string, GameObject*> firstByName_;
    std::unordered_map<ChildKey, GameObject*, ChildHash> firstChild_;
};

} // namespace vexa
