/*
 * Gives every supported member type a FieldTraits specialisation that can read it from JSON, copy
 * it between two objects and write it back. Fields<T>::operator() wraps those functions in lambdas
 * for one member, and readFields picks the entry for a JSON key and runs it. Lists and nested
 * structs call the traits of their parts, extending the JSON pointer p so that an error names the
 * exact spot. References are filled in later, once the objects of the file exist, so a target must
 * keep its address until then. Copying sends references through a CloneMap, while plain values are
 * assigned.
 */
#pragma once
// How each kind of field is read from JSON, copied when instantiating and written back.
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/assets/reflect.h"
#include "platform/core/component.h"

namespace vexa {

class DataAsset;

std::shared_ptr<DataAsset> loadDataAssetFor(ReadContext& ctx, const std::string& file, const std::string& pointer,
                                            const std::type_info& type);
std::shared_ptr<const Prefab> loadPrefabFor(ReadContext& ctx, const std::string& file, const std::string& pointer);
// Files name other files relative to the assets folder and never leave it.
bool isAssetPath(const std::string& file);
void checkFileReference(const ReadContext& ctx, const std::string& file, const std::string& pointer);
std::string objectPathOf(const GameObject* o);
// The registered name of a component or data-asset type, for messages.
std::string registeredName(const std::type_info& type);
// Reads a whole number within [lo, hi]; the message names the range.
long long readWholeNumber(const nlohmann::json& j, ReadContext& c, const std::string& p, long long lo,
                          unsigned long long hi);

// Base for types whose assignment is already a full copy. The CloneMap is ignored, so a type
// holding pointers to objects or components needs a copy of its own that looks them up in the map.
template <class T> struct PlainCopy {
    static void copy(T& dst, const T& src, const CloneMap&) { dst = src; }
};

template <> struct FieldTraits<bool> : PlainCopy<bool> {
    static void read(bool& v, const nlohmann::json& j, ReadContext& c, const std::string& p) {
        // Numbers are not converted: 0 and 1 are refused here, as is the string "true".
        if (!j.is_boolean()) throwFieldError(c, p, "true or false, got " + jsonKind(j));
        v = j.get<bool>();
    }
    static nlohmann::json write(const bool& v) { return v; }
};

template <class T>
    requires(std::is_integral_v<T> && !std::is_same_v<T, bool>)
struct FieldTraits<T> : PlainCopy<T> {
    // The bounds travel to readWholeNumber as long long and unsigned long long, so a wider type
    // could not state its range.
    static_assert(sizeof(T) <= sizeof(long long), "wider integers are not file fields");
    static void read(T& v, const nlohmann::json& j, ReadContext& c, const std::string& p) {
        // A 64-bit unsigned value can exceed what readWholeNumber returns in a long long, so it is
        // taken from the JSON value directly. The parser stores a negative number as signed, so -5
        // fails this test and the message shows -5 itself; other kinds are described in words.
        if constexpr (std::is_unsigned_v<T> && sizeof(T) == sizeof(long long)) {
            if (!j.is_number_unsigned())
                throwFieldError(c, p, "a whole number from 0 to " + std::to_string(std::numeric_limits<T>::max()) +
                                          ", got " + (j.is_number_integer() ? j.dump() : jsonKind(j)));
            v = static_cast<T>(j.get<unsigned long long>());
        } else {
            // The lower bound is signed and the upper unsigned, so both ends of each remaining
            // type fit. For an 8-bit unsigned field the range is 0 to 255, and 300 is refused
            // before the cast could wrap it to 44.
            v = static_cast<T>(readWholeNumber(j, c, p, static_cast<long long>(std::numeric_limits<T>::min()),
                                               static_cast<unsigned long long>(std::numeric_limits<T>::max())));
        }
    }
    static nlohmann::json write(const T& v) { return v; }
};

template <class T>
    requires std::is_enum_v<T>
struct FieldTraits<T> : PlainCopy<T> {
    static void read(T& v, const nlohmann::json& j, ReadContext& c, const std::string& p) {
        using U = std::underlying_type_t<T>;
        // Enums at least as wide as int are held to the range of int, because write goes through
        // int and a larger value would not come back the same. Narrower ones use their own range,
        // such as 0 to 255 for an unsigned 8-bit type.
        const bool wide = sizeof(U) >= sizeof(int);
        const long long lo = wide ? std::numeric_limits<int>::min() : std::numeric_limits<U>::min();
        const unsigned long long hi = wide ? std::numeric_limits<int>::max() : std::numeric_limits<U>::max();
        v = static_cast<T>(readWholeNumber(j, c, p, lo, hi));
    }
    static nlohmann::json write(const T& v) { return static_cast<int>(v); }
};

template <class T>
    requires std::is_floating_point_v<T>
struct FieldTraits<T> : PlainCopy<T> {
    static void read(T& v, const nlohmann::json& j, ReadContext& c, const std::string& p) {
        if (!j.is_number()) throwFieldError(c, p, "a number, got " + jsonKind(j));
        const double d = j.get<double>();
        // The range is checked on the double, before narrowing, since casting a value beyond T's
        // range is undefined. For a float field 1e39 is refused, its limit being about 3.4e38.
        // Small values only lose precision.
        if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<T>::max()))
            throwFieldError(c, p, "a number in range, got " + j.dump());
        v = static_cast<T>(d);
    }
    static nlohmann::json write(const T& v) { return v; }
};

template <> struct FieldTraits<std::string> : PlainCopy<std::string> {
    static void read(std::string& v, const nlohmann::json& j, ReadContext& c, const std::string& p) {
        if (!j.is_string()) throwFieldError(c, p, "a string, got " + jsonKind(j));
        v = j.get<std::string>();
    }
    static nlohmann::json write(const std::string& v) { return v; }
};

// Reads n numbers from [a, b, ...] or {"x":..,"y":..} (only those keys).
void readFloats(float* out, int n, const nlohmann::json& j, ReadContext& c, const std::string& p);

template <> struct FieldTraits<Vector2> : PlainCopy<Vector2> {
    static void read(Vector2& v, const nlohmann::json& j, ReadContext& c, const std::string& p) {
        // readFloats fills an array of floats starting at x, so this relies on x and y being
        // adjacent floats in that order. The larger vectors below depend on the same layout.
        readFloats(&v.x, 2, j, c, p);
    }
    static nlohmann::json write(const Vector2& v) { return {v.x, v.y}; }
};
template <> struct FieldTraits<Vector3> : PlainCopy<Vector3> {
    static void read(Vector3& v, const nlohmann::json& j, ReadContext& c, const std::string& p) {
        readFloats(&v.x, 3, j, c, p);
    }
    static nlohmann::json write(const Vector3& v) { return {v.x, v.y, v.z}; }
};
template <> struct FieldTraits<Vector4> : PlainCopy<Vector4> {
    static void read(Vector4& v, const nlohmann::json& j, ReadContext& c, const std::string& p) {
        readFloats(&v.x, 4, j, c, p);
    }
    static nlohmann::json write(const Vector4& v) { return {v.x, v.y, v.z, v.w}; }
};
template <> struct FieldTraits<Quaternion> : PlainCopy<Quaternion> {
    // Three numbers are Euler angles in degrees, four a quaternion.
    static void read(Quaternion& q, const nlohmann::json& j, ReadContext& c, const std::string& p);
    // Writes four numbers, so reading the result takes the quaternion form and not the
    // three-number Euler one.
    static nlohmann::json write(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
};
template <> struct FieldTraits<Color> : PlainCopy<Color> {
    // "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
    static void read(Color& v, const nlohmann::json& j, ReadContext& c, const std::string& p);
    // Alpha is written even when it is 1, so the output has one form: a list of four numbers.
    static nlohmann::json write(const Color& v) { return {v.r, v.g, v.b, v.a}; }
};
template <> struct FieldTraits<AnimationCurve> : PlainCopy<AnimationCurve> {
    // [[time, value(, inTangent, outTangent)], ...] or {"keys": [...]}.
    static void read(AnimationCurve& v, const nlohmann::json& j, ReadContext& c, const std::string& p);
    static nlohmann::json write(const AnimationCurve& v);
};

// Lists work element by element through FieldTraits<E>, so lists of structs, references or further
// lists need no code of their own.
template <class E> struct FieldTraits<std::vector<E>> {
    static void read(std::vector<E>& v, const nlohmann::json& j, ReadContext& c, const std::string& p) {
        if (!j.is_array()) throwFieldError(c, p, "a list, got " + jsonKind(j));
        v.clear();
        // The list gets its final size before any element is read. Reference elements keep the
        // address of their slot until the objects exist, and growing the list inside the loop
        // would move the slots. Clearing first makes the elements start from their defaults and
        // not from older contents.
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i) FieldTraits<E>::read(v[i], j[i], c, p + "/" + std::to_string(i));
    }
    static void copy(std::vector<E>& dst, const std::vector<E>& src, const CloneMap& m) {
        dst.resize(src.size());
        // Assigning the whole list would leave references pointing into the original tree; copying
        // each element lets the map redirect them.
        for (size_t i = 0; i < src.size(); ++i) FieldTraits<E>::copy(dst[i], src[i], m);
    }
    static nlohmann::json write(const std::vector<E>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (const E& e : v) a.push_back(FieldTraits<E>::write(e));
        return a;
    }
};

// std::vector<bool> hands out proxies, not bool&, so it gets its own reading.
template <> struct FieldTraits<std::vector<bool>> : PlainCopy<std::vector<bool>> {
    static void read(std::vector<bool>& v, const nlohmann::json& j, ReadContext& c, const std::string& p) {
        if (!j.is_array()) throwFieldError(c, p, "a list, got " + jsonKind(j));
        v.assign(j.size(), false);
        for (size_t i = 0; i < j.size(); ++i) {
            // Each value is read into a real bool first, because FieldTraits<bool>::read needs a
            // bool& that the packed list cannot give. Plain copying is enough here, as bools refer
            // to nothing.
            bool b = false;
            FieldTraits<bool>::read(b, j[i], c, p + "/" + std::to_string(i));
            v[i] = b;
        }
    }
    static nlohmann::json write(const std::vector<bool>& v) {
        nlohmann::json a = nlohmann::json::array();
        for (bool b : v) a.push_back(b);
        return a;
    }
};

// References to objects in the same file: a path of names, "Root/Child".
template <> struct FieldTraits<GameObject*> {
    static void read(GameObject*& v, const nlohmann::json& j, ReadContext& c, const std::string& p);
    // The map must already hold the objects of the tree being copied, which is why cloneTree
    // copies fields only after building all of them.
    static void copy(GameObject*& dst, GameObject* const& src, const CloneMap& m) { dst = m.object(src); }
    // A null reference is written as JSON null, which readReference accepts, so the empty state
    // survives a round trip.
    static nlohmann::json write(GameObject* const& v) { return v ? nlohmann::json(objectPathOf(v)) : nlohmann::json(); }
};
template <> struct FieldTraits<Transform*> {
    static void read(Transform*& v, const nlohmann::json& j, ReadContext& c, const std::string& p);
    static void copy(Transform*& dst, Transform* const& src, const CloneMap& m);
    static nlohmann::json write(Transform* const& v);
};

// Reads an object path, or null (assigned at once). Once every object of the file exists,
// `assign` gets the object the path names and the path; a path naming nothing is an error.
void readReference(const nlohmann::json& j, ReadContext& c, const std::string& p,
                   std::function<void(GameObject*, const std::string& path)> assign);

// A component on a referenced object, found by type.
template <class T>
    requires std::is_base_of_v<Component, T>
struct FieldTraits<T*> {
    static void read(T*& v, const nlohmann::json& j, ReadContext& c, const std::string& p) { readInto(v, j, c, p); }
    // Into a T* or a Ref<T>.
    template <class Slot> static void readInto(Slot& v, const nlohmann::json& j, ReadContext& c, const std::string& p) {
        // The lambda may run long after this call returns. It holds the addresses of the slot and
        // of the context, so both must stay alive and in place until references are assigned; the
        // pointer text p is copied since the caller's string may be gone by then.
        readReference(j, c, p, [slot = &v, ctx = &c, p](GameObject* o, const std::string& path) {
            // A null object comes from a JSON null and clears the slot. An object without a T is
            // an error, so a wrong path is reported and not turned into an empty reference.
            T* comp = o ? o->getComponent<T>() : nullptr;
            if (o && !comp)
                throwFieldError(*ctx, p, "an object with a " + registeredName(typeid(T)) + " ('" + path + "' has none)");
            *slot = comp;
        });
    }
    // The map returns a plain Component*. The downcast relies on the mapped copy having the same
    // type as its source, which cloneTree ensures by creating it from the registry entry of the
    // source's own type.
    static void copy(T*& dst, T* const& src, const CloneMap& m) { dst = static_cast<T*>(m.component(src)); }
    static nlohmann::json write(T* const& v) {
        return v ? nlohmann::json(objectPathOf(&v->gameObject())) : nlohmann::json();
    }
};

// References that read as null once their target is freed: in files, the same paths as T*.
template <class T> struct RefCopyWrite {
    static void copy(Ref<T>& dst, const Ref<T>& src, const CloneMap& m) {
        // The copy goes through a raw pointer so that the mapping rules of T* are reused, and the
        // result is put back into a Ref.
        T* target = nullptr;
        FieldTraits<T*>::copy(target, src.get(), m);
        dst = target;
    }
    static nlohmann::json write(const Ref<T>& v) { return FieldTraits<T*>::write(v.get()); }
};
template <class T>
    requires std::is_base_of_v<Component, T>
struct FieldTraits<Ref<T>> : RefCopyWrite<T> {
    static void read(Ref<T>& v, const nlohmann::json& j, ReadContext& c, const std::string& p) {
        // Passes the Ref itself as the slot. Reading into a local T* would leave the later
        // assignment writing to a variable that no longer exists.
        FieldTraits<T*>::readInto(v, j, c, p);
    }
};
template <> struct FieldTraits<Ref<GameObject>> : RefCopyWrite<GameObject> {
    static void read(Ref<GameObject>& v, const nlohmann::json& j, ReadContext& c, const std::string& p);
};
template <> struct FieldTraits<Ref<Transform>> : RefCopyWrite<Transform> {
    static void read(Ref<Transform>& v, const nlohmann::json& j, ReadContext& c, const std::string& p);
};

// Data assets by file, shared between everything that names them.
template <class T>
    requires std::is_base_of_v<DataAsset, T>
struct FieldTraits<std::shared_ptr<T>> : PlainCopy<std::shared_ptr<T>> {
    static void read(std::shared_ptr<T>& v, const nlohmann::json& j, ReadContext& c, const std::string& p) {
        // Null is a valid value and empties the field; anything else must be a string naming a
        // file.
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) throwFieldError(c, p, "a data asset file, got " + jsonKind(j));
        // The wanted type goes along to the loader. The cast gives a null pointer if the loaded
        // asset is not a T, so the field never holds an asset of the wrong type.
        v = std::dynamic_pointer_cast<T>(loadDataAssetFor(c, j.get<std::string>(), p, typeid(T)));
    }
    static nlohmann::json write(const std::shared_ptr<T>&) { return nullptr; }
};

template <> struct FieldTraits<std::shared_ptr<const Prefab>> : PlainCopy<std::shared_ptr<const Prefab>> {
    static void read(std::shared_ptr<const Prefab>& v, const nlohmann::json& j, ReadContext& c, const std::string& p) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        if (!j.is_string()) throwFieldError(c, p, "a prefab file, got " + jsonKind(j));
        // The prefab is held through a pointer to const, so holders of this field can copy from it
        // but not alter the shared tree.
        v = loadPrefabFor(c, j.get<std::string>(), p);
    }
    static nlohmann::json write(const std::shared_ptr<const Prefab>&);
};

// Sets the fields named in a JSON object; unknown names are errors.
template <class T>
void readFields(T& target, const Fields<T>& fields, const nlohmann::json& j, ReadContext& c, const std::string& p,
                std::initializer_list<std::string_view> reserved, const std::string& typeName) {
    if (!j.is_object()) throwFieldError(c, p, "an object, got " + jsonKind(j));
    // The loop runs over the keys in the JSON, not over the fields, so a field the file leaves out
    // keeps the value it had.
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool skip = false;
        // Reserved keys belong to the caller and are passed over without an error, even if a field
        // has the same name.
        for (auto r : reserved) skip = skip || it.key() == r;
        if (skip) continue;
        // A misspelt key stops the load. With p "/enemy" and the key "sped", the error points to
        // "/enemy/sped".
        const auto* f = fields.find(it.key());
        if (!f) throwFieldError(c, p + "/" + it.key(), "a field of " + typeName + " (no field '" + it.key() + "')");
        f->read(target, it.value(), c, p + "/" + it.key());
    }
}

// Plain structs that list their own fields.
template <class S>
    requires Reflected<S> && (!std::is_base_of_v<Component, S>)
struct FieldTraits<S> {
    static void read(S& v, const nlohmann::json& j, ReadContext& c, const std::string& p) {
        // Nested structs have no reserved keys, so each key must name a field.
        readFields(v, fieldsOf<S>(), j, c, p, {}, "this entry");
    }
    static void copy(S& dst, const S& src, const CloneMap& m) {
        // Goes field by field so that references inside the struct are mapped too. Members not
        // listed in fieldsOf<S>() are not copied.
        for (const auto& f : fieldsOf<S>().list()) f.copy(dst, src, m);
    }
    static nlohmann::json write(const S& v) {
        nlohmann::json o = nlohmann::json::object();
        for (const auto& f : fieldsOf<S>().list()) o[f.name] = f.write(v);
        return o;
    }
};

// Registers one member under its file name. M is known here, so the right FieldTraits<M> is chosen
// at compile time and hidden behind lambdas that share one signature for all fields of T.
// Returning *this lets calls be chained.
template <class T> template <class M> Fields<T>& Fields<T>::operator()(const char* name, M T::*member) {
    FieldInfo<T> f;
    f.name = name;
    f.read = [member](T& t, const nlohmann::json& j, ReadContext& c, const std::string& p) {
        FieldTraits<M>::read(t.*member, j, c, p);
    };
    f.copy = [member](T& dst, const T& src, const CloneMap& m) { FieldTraits<M>::copy(dst.*member, src.*member, m); };
    f.write = [member](const T& t) { return FieldTraits<M>::write(t.*member); };
    list_.push_back(std::move(f));
    return *this;
}

// Adds a check to a field. M is deduced from the member alone, since type_identity_t keeps the
// check out of deduction; a function template such as isPositive can then be passed by name.
template <class T>
template <class M>
Fields<T>& Fields<T>::operator()(const char* name, M T::*member, std::type_identity_t<bool (*)(const M&)> valid,
                                 const char* expected) {
    (*this)(name, member);
    // The call above has just appended the entry, so back() is this field. Only read is replaced;
    // copy and write stay as they were, and values are checked only when they come from JSON.
    FieldInfo<T>& f = list_.back();
    f.read = [member, valid, expected](T& t, const nlohmann::json& j, ReadContext& c, const std::string& p) {
        FieldTraits<M>::read(t.*member, j, c, p);
        // The check sees the member after it was stored, so a refused value is already in the
        // target when the error is thrown. The text in expected is kept by address and must
        // outlive the field list, as a string literal does.
        if (!valid(t.*member)) throwFieldError(c, p, std::string(expected) + ", got " + describeJson(j));
    };
    return *this;
}

// Checks for fields that take only some values.
template <class M> bool isPositive(const M& v) { return v > M(0); }
inline bool hasKeys(const AnimationCurve& c) { return !c.keys.empty(); }

} // namespace vexa
