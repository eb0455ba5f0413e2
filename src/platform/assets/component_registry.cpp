#include "platform/assets/component_registry.h"

namespace vexa {

ComponentRegistry& ComponentRegistry::global() {
    static ComponentRegistry registry;
    return registry;
}

void ComponentRegistry::insert(TypeEntry e) {
    // Registering again (tests, several engines) replaces the entry: a type keeps one
    // name and a name one type, or copying would run one type's fields over another's.
    if (auto old = byType_.find(e.type); old != byType_.end() && old->second != e.name) byName_.erase(old->second);
    if (auto taken = byName_.find(e.name); taken != byName_.end() && taken->second.type != e.type)
        byType_.erase(taken->second.type);
    byType_[e.type] = e.name;
    std::string name = e.name;
    byName_.insert_or_assign(std::move(name), std::move(e));
}

const TypeEntry* ComponentRegistry::byName(std::string_view name) const {
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : &it->second;
}

const TypeEntry* ComponentRegistry::byType(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : byName(it->second);
}

std::vector<std::string> ComponentRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [n, e] : byName_) out.push_back(n);
    return out;
}

} // namespace vexa
