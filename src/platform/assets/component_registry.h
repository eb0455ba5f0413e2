#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/assets/field_traits.h"
#include "platform/core/component.h"

namespace vexa {

// Designer data kept in its own file (inventories, tables, defaults).
class DataAsset {
public:
    virtual ~DataAsset() = default;
    std::string assetName;  // the file it came from
};

// What files need to know about one component or data-asset type.
struct TypeEntry {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> createComponent;
    std::function<std::shared_ptr<DataAsset>()> createAsset;
    // Sets fields from a JSON object, skipping the reserved keys ("type", and "enabled" on components).
    std::function<void(void*, const nlohmann::json&, ReadContext&, const std::string&)> read;
    // Sets one named field; the pointer is the place of its value.
    std::function<void(void*, std::string_view, const nlohmann::json&, ReadContext&, const std::string&)> readField;
    std::function<void(void*, const void*, const CloneMap&)> copy;
    std::function<nlohmann::json(const void*)> write;
    std::function<std::vector<std::string>()> fieldNames;
};

// Every component and data-asset type that scene, prefab and data files may name.
class ComponentRegistry {
public:
    static ComponentRegistry& global();

    template <class T> void add(std::string name) {
        static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
        TypeEntry e = entryFor<T>(name, true);
        e.createComponent = [] { return std::make_unique<T>(); };
        insert(std::move(e));
    }
    template <class T> void addAsset(std::string name) {
        static_assert(std::is_base_of_v<DataAsset, T>, "data assets derive from DataAsset");
        TypeEntry e = entryFor<T>(name, false);
        e.createAsset = [] { return std::make_shared<T>(); };
        insert(std::move(e));
    }

    const TypeEntry* byName(std::string_view name) const;
    const TypeEntry* byType(std::type_index type) const;
    std::vector<std::string> names() const;

private:
    template <class T> static TypeEntry entryFor(const std::string& name, bool isComponent) {
        // The field table is built now, with the registry, rather than at the first file naming the
        // type: built in the middle of a scene load it would outlive that scene among its freed memory.
        if constexpr (Reflected<T>) fieldsOf<T>();
        TypeEntry e;
        e.name = name;
        e.type = typeid(T);
        e.read = [name, isComponent](void* t, const nlohmann::json& j, ReadContext& c, const std::string& p) {
            static const Fields<T> none;
            const Fields<T>* fields = &none;
            if constexpr (Reflected<T>) fields = &fieldsOf<T>();
            if (isComponent) readFields(*static_cast<T*>(t), *fields, j, c, p, {"type", "enabled"}, name);
            else readFields(*static_cast<T*>(t), *fields, j, c, p, {"type"}, name);
        };
        e.readField = [name](void* t, std::string_view field, const nlohmann::json& j, ReadContext& c,
                             const std::string& p) {
            const FieldInfo<T>* f = nullptr;
            if constexpr (Reflected<T>) f = fieldsOf<T>().find(field);
            if (!f) throwFieldError(c, p, "a field of " + name + " (no field '" + std::string(field) + "')");
            f->read(*static_cast<T*>(t), j, c, p);
        };
        e.copy = [](void* d, const void* s, const CloneMap& m) {
            if constexpr (Reflected<T>)
                for (const auto& f : fieldsOf<T>().list()) f.copy(*static_cast<T*>(d), *static_cast<const T*>(s), m);
        };
        e.write = [](const void* t) {
            nlohmann::json o = nlohmann::json::object();
            if constexpr (Reflected<T>)
                for (const auto& f : fieldsOf<T>().list()) o[f.name] = f.write(*static_cast<const T*>(t));
            return o;
        };
        e.fieldNames = [] {
            std::vector<std::string> n;
            if constexpr (Reflected<T>)
                for (const auto& f : fieldsOf<T>().list()) n.push_back(f.name);
            return n;
        };
        return e;
    }
    void insert(TypeEntry e);

    std::map<std::string, TypeEntry, std::less<>> byName_;
    std::map<std::type_index, std::string> byType_;
};

// The engine's own components (colliders, bodies, audio, ...); the first call
// registers them, later calls find them there.
void registerPlatformComponents();
// The UI toolkit's widgets (ui_components.cpp); registerPlatformComponents calls it.
void registerUiComponents();

} // namespace vexa
