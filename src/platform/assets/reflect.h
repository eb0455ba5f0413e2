#pragma once
// Field reflection: a type lists its designer fields once (name -> member),
// and scene, prefab and data files set them by name.
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/assets/json_read.h"
#include "platform/core/color.h"
#include "platform/core/curve.h"
#include "platform/core/quaternion.h"
#include "platform/core/vector.h"

namespace vexa {

class AssetStore;
class Component;
class GameObject;
class Transform;
struct Prefab;

// What a file reader knows while it sets fields.
struct ReadContext {
    std::string file;
    AssetStore* assets = nullptr;
    // Finds an object by path inside the file being read; nullptr when absent.
    std::function<GameObject*(const std::string& path)> findObject;
    // Reference assignments, run once every object of the file exists.
    std::vector<std::function<void()>> deferred;
};

// Originals to copies while an object tree is instantiated.
struct CloneMap {
    std::unordered_map<const GameObject*, GameObject*> objects;
    std::unordered_map<const Component*, Component*> components;
    GameObject* object(const GameObject* o) const;
    Component* component(const Component* c) const;
};

[[noreturn]] void throwFieldError(const ReadContext& ctx, const std::string& pointer, const std::string& expected);

template <class T> struct FieldTraits;  // specialised per field type (field_traits.h)

template <class T> struct FieldInfo {
    std::string name;
    std::function<void(T&, const nlohmann::json&, ReadContext&, const std::string&)> read;
    std::function<void(T&, const T&, const CloneMap&)> copy;
    std::function<nlohmann::json(const T&)> write;
};

// The field list of one type, built by its static reflect(Fields<T>&).
template <class T> class Fields {
public:
    template <class M> Fields& operator()(const char* name, M T::*member);
    // A field whose value must pass `valid`; a file giving another is an error naming `expected`.
    template <class M>
    Fields& operator()(const char* name, M T::*member, std::type_identity_t<bool (*)(const M&)> valid,
                       const char* expected);
    const std::vector<FieldInfo<T>>& list() const { return list_; }
    const FieldInfo<T>* find(std::string_view name) const {
        for (const auto& f : list_)
            if (f.name == name) return &f;
        return nullptr;
    }

private:
    std::vector<FieldInfo<T>> list_;
};

template <class T>
concept Reflected = requires(Fields<T>& f) { T::reflect(f); };

template <Reflected T> const Fields<T>& fieldsOf() {
    static const Fields<T> fields = [] {
        Fields<T> f;
        T::reflect(f);
        return f;
    }();
    return fields;
}

} // namespace vexa
