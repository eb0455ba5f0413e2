/*
 * Converts JSON values to typed fields and back, reporting each misfit with its file and JSON
 * pointer. Plain values are set at once. Object and transform references are queued in the
 * ReadContext and resolved when its owner runs the deferred steps, so the context and the fields
 * must stay where they are until then. Asset and prefab references load straight away through the
 * context's store, which can lead back into these readers for the nested file. CloneMap serves
 * copying instead: it redirects references from the source objects to their copies.
 */
#include "platform/assets/field_traits.h"

#include <cmath>
#include <filesystem>

#include "platform/assets/asset_store.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/data_file_error.h"
#include "platform/core/game_object.h"

namespace vexa {

// An object outside the copied tree is not in the map and comes back unchanged, so a copy goes on
// sharing it, while references within the tree move to the new objects.
GameObject* CloneMap::object(const GameObject* o) const {
    if (!o) return nullptr;
    auto it = objects.find(o);
    return it == objects.end() ? const_cast<GameObject*>(o) : it->second;
}

Component* CloneMap::component(const Component* c) const {
    if (!c) return nullptr;
    auto it = components.find(c);
    return it == components.end() ? const_cast<Component*>(c) : it->second;
}

// An empty pointer means the whole document and is written as "/". The place is therefore not
// empty, which loadReferenced relies on to tell a fault inside a file from a file that did not
// open.
void throwFieldError(const ReadContext& ctx, const std::string& pointer, const std::string& expected) {
    throw DataFileError(ctx.file, pointer.empty() ? "/" : pointer, expected);
}

std::string registeredName(const std::type_info& type) {
    const TypeEntry* e = ComponentRegistry::global().byType(type);
    return e ? e->name : std::string("component of the needed type");
}

// Values written with a fraction, such as 3.0, are refused even when whole. lo is expected to be
// zero or less, because a value held as unsigned is compared with hi alone. With 0 to 255, 300
// fails in the first branch and -1 in the second.
long long readWholeNumber(const nlohmann::json& j, ReadContext& c, const std::string& p, long long lo,
                          unsigned long long hi) {
    if (!j.is_number_integer()) throwFieldError(c, p, "a whole number, got " + jsonKind(j));
    bool inRange = false;
    long long v = 0;
    if (j.is_number_unsigned()) {
        // Compared while still unsigned, so a number too big for long long cannot turn negative
        // and slip under hi. If hi allows such numbers, the caller has to cast the result back to
        // unsigned.
        const auto u = j.get<unsigned long long>();
        inRange = u <= hi;
        v = static_cast<long long>(u);
    } else {
        v = j.get<long long>();
        // The sign is tested before the cast, since a negative number cast to unsigned would look
        // larger than hi.
        inRange = v >= lo && (v < 0 || static_cast<unsigned long long>(v) <= hi);
    }
    if (!inRange)
        throwFieldError(c, p, "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) + ", got " +
                                  j.dump());
    return v;
}

bool isAssetPath(const std::string& file) {
    const std::filesystem::path path(file);
    bool inside = !file.empty() && path.is_relative() && !path.has_root_name();
    // Any ".." part is refused, even in "a/../b.json", which would stay inside. Parts are compared
    // whole, so a name like "a..b" passes.
    for (const auto& part : path) inside = inside && part != "..";
    return inside;
}

void checkFileReference(const ReadContext& ctx, const std::string& file, const std::string& pointer) {
    if (!isAssetPath(file)) throwFieldError(ctx, pointer, "a file inside the assets folder, got '" + file + "'");
}

std::string objectPathOf(const GameObject* o) {
    if (!o) return "";
    std::string path = o->name;
    // Walks up to the root, putting each parent in front: a wheel under an axle under a car gives
    // "car/axle/wheel".
    for (const Transform* t = o->transform().parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
    return path;
}

// Takes a list or an object with named keys. out must point to n floats in a row, and n may be at
// most 4, the number of key names. Values are written as they are read, so a failure can leave the
// first ones changed.
void readFloats(float* out, int n, const nlohmann::json& j, ReadContext& c, const std::string& p) {
    static const char* names[] = {"x", "y", "z", "w"};
    const std::string want = "a list of " + std::to_string(n) + " numbers";
    if (j.is_array()) {
        if (static_cast<int>(j.size()) != n) throwFieldError(c, p, want + ", got " + std::to_string(j.size()));
        for (int i = 0; i < n; ++i)
            FieldTraits<float>::read(out[i], j[static_cast<size_t>(i)], c, p + "/" + std::to_string(i));
        return;
    }
    if (j.is_object()) {
        // Unknown keys are looked for first, so a misspelt key is reported by its own name and not
        // as a missing one.
        for (auto it = j.begin(); it != j.end(); ++it) {
            bool known = false;
            for (int i = 0; i < n; ++i) known = known || it.key() == names[i];
            if (!known) throwFieldError(c, p + "/" + it.key(), "only the keys x, y" + std::string(n > 2 ? ", z" : "") +
                                                                 (n > 3 ? ", w" : "") + " (no key '" + it.key() + "')");
        }
        for (int i = 0; i < n; ++i) {
            auto it = j.find(names[i]);
            if (it == j.end()) throwFieldError(c, p + "/" + names[i], "a number");
            FieldTraits<float>::read(out[i], *it, c, p + "/" + names[i]);
        }
        return;
    }
    throwFieldError(c, p, want + ", got " + jsonKind(j));
}

void FieldTraits<Quaternion>::read(Quaternion& q, const nlohmann::json& j, ReadContext& c, const std::string& p) {
    // The length decides the meaning: three numbers are Euler angles, four are the quaternion
    // itself. An object skips both array checks and must have x, y, z and w.
    if (j.is_array() && j.size() == 3) {
        Vector3 e;
        readFloats(&e.x, 3, j, c, p);
        q = Quaternion::euler(e);
        return;
    }
    if (j.is_array() && j.size() != 4)
        throwFieldError(c, p, "three Euler angles or four quaternion numbers, got " + std::to_string(j.size()));
    float v[4];
    readFloats(v, 4, j, c, p);
    // Numbers typed by hand or rounded in a file rarely have unit length, which a rotation needs.
    q = Quaternion{v[0], v[1], v[2], v[3]}.normalized();
}

void FieldTraits<Color>::read(Color& v, const nlohmann::json& j, ReadContext& c, const std::string& p) {
    if (j.is_string()) {
        auto parsed = Color::fromHex(j.get<std::string>());
        if (!parsed) throwFieldError(c, p, "a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        v = *parsed;
        return;
    }
    if (j.is_array() && j.size() == 3) {
        readFloats(&v.r, 3, j, c, p);
        // Three numbers leave alpha out, so it is set to opaque; otherwise the field would keep
        // its earlier alpha.
        v.a = 1;
        return;
    }
    if (!j.is_array() || j.size() != 4) throwFieldError(c, p, "a colour: \"#RRGGBB\" or [r, g, b, a]");
    readFloats(&v.r, 4, j, c, p);
}

void FieldTraits<AnimationCurve>::read(AnimationCurve& v, const nlohmann::json& j, ReadContext& c,
                                        const std::string& p) {
    // A bare list and {"keys": [...]} are both accepted. base follows the choice, so an error in
    // the second key points to "/1" or "/keys/1" below the field.
    const nlohmann::json* keys = &j;
    std::string base = p;
    if (j.is_object()) {
        auto it = j.find("keys");
        if (it == j.end()) throwFieldError(c, p, "a curve: {\"keys\": [[time, value], ...]}");
        keys = &*it;
        base += "/keys";
    }
    if (!keys->is_array()) throwFieldError(c, base, "a list of curve keys");
    std::vector<Keyframe> out;
    for (size_t i = 0; i < keys->size(); ++i) {
        const auto& k = (*keys)[i];
        const std::string kp = base + "/" + std::to_string(i);
        Keyframe f;
        if (k.is_array() && (k.size() == 2 || k.size() == 4)) {
            // A two-number key fills only the first two slots, so [0.5, 2] becomes time 0.5, value
            // 2 and both tangents 0.
            float nums[4] = {0, 0, 0, 0};
            for (size_t n = 0; n < k.size(); ++n)
                FieldTraits<float>::read(nums[n], k[n], c, kp + "/" + std::to_string(n));
            f = {nums[0], nums[1], nums[2], nums[3]};
        } else if (k.is_object()) {
            for (auto it = k.begin(); it != k.end(); ++it)
                if (it.key() != "time" && it.key() != "value" && it.key() != "inTangent" && it.key() != "outTangent")
                    throwFieldError(c, kp + "/" + it.key(), "one of time, value, inTangent, outTangent");
            // def is passed by value and doubles as the result: it is overwritten when the key
            // exists and returned untouched when it does not.
            auto num = [&](const char* name, float def) {
                auto it = k.find(name);
                if (it != k.end()) FieldTraits<float>::read(def, *it, c, kp + "/" + name);
                return def;
            };
            f = {num("time", 0), num("value", 0), num("inTangent", 0), num("outTangent", 0)};
        } else {
            throwFieldError(c, kp, "a curve key [time, value] or [time, value, inTangent, outTangent]");
        }
        out.push_back(f);
    }
    // Assigned only after every key has been read, so a bad key leaves the old curve in place.
    v = AnimationCurve(std::move(out));
}

nlohmann::json FieldTraits<AnimationCurve>::write(const AnimationCurve& v) {
    nlohmann::json a = nlohmann::json::array();
    // Always the four-number form, which the reader accepts, so tangents survive a round trip.
    for (const auto& k : v.keys) a.push_back({k.time, k.value, k.inTangent, k.outTangent});
    return a;
}

// Null is assigned immediately. A path waits in ctx.deferred because its object may come later in
// the same file. The queued step keeps a pointer to the context, not a copy.
void readReference(const nlohmann::json& j, ReadContext& c, const std::string& p,
                   std::function<void(GameObject*, const std::string& path)> assign) {
    if (j.is_null()) return assign(nullptr, {});
    if (!j.is_string()) throwFieldError(c, p, "an object path, got " + jsonKind(j));
    ReadContext* ctx = &c;
    c.deferred.push_back([assign = std::move(assign), path = j.get<std::string>(), ctx, p] {
        GameObject* o = ctx->findObject ? ctx->findObject(path) : nullptr;
        if (!o) throwFieldError(*ctx, p, "an object path in this file (no object '" + path + "')");
        assign(o, path);
    });
}

namespace {

// Into a plain pointer or a Ref.
template <class Slot> void readObject(Slot& v, const nlohmann::json& j, ReadContext& c, const std::string& p) {
    // The address of the field is captured, so its owner must not move or be freed before the
    // deferred steps run; a list being filled must not reallocate after this.
    readReference(j, c, p, [slot = &v](GameObject* o, const std::string&) { *slot = o; });
}
template <class Slot> void readTransform(Slot& v, const nlohmann::json& j, ReadContext& c, const std::string& p) {
    readReference(j, c, p, [slot = &v](GameObject* o, const std::string&) { *slot = o ? &o->transform() : nullptr; });
}

} // namespace

void FieldTraits<GameObject*>::read(GameObject*& v, const nlohmann::json& j, ReadContext& c, const std::string& p) {
    readObject(v, j, c, p);
}
void FieldTraits<Ref<GameObject>>::read(Ref<GameObject>& v, const nlohmann::json& j, ReadContext& c,
                                       const std::string& p) {
    readObject(v, j, c, p);
}
void FieldTraits<Transform*>::read(Transform*& v, const nlohmann::json& j, ReadContext& c, const std::string& p) {
    readTransform(v, j, c, p);
}
void FieldTraits<Ref<Transform>>::read(Ref<Transform>& v, const nlohmann::json& j, ReadContext& c,
                                      const std::string& p) {
    readTransform(v, j, c, p);
}

void FieldTraits<Transform*>::copy(Transform*& dst, Transform* const& src, const CloneMap& m) {
    // CloneMap knows objects and components, so the transform is mapped through its owner and then
    // fetched from the copy.
    dst = src ? &m.object(&src->gameObject())->transform() : nullptr;
}

nlohmann::json FieldTraits<Transform*>::write(Transform* const& v) {
    // A null reference is written as JSON null, which readReference reads back as no object.
    return v ? nlohmann::json(objectPathOf(&v->gameObject())) : nlohmann::json();
}

nlohmann::json FieldTraits<std::shared_ptr<const Prefab>>::write(const std::shared_ptr<const Prefab>& v) {
    return v ? nlohmann::json(v->name) : nlohmann::json();
}

namespace {

// A file that cannot be opened is the fault of the reference, so the error names that.
template <class Load> auto loadReferenced(ReadContext& ctx, const std::string& file, const std::string& pointer,
                                          Load load) {
    checkFileReference(ctx, file, pointer);
    try {
        return load();
    } catch (const DataFileError& e) {
        // Only the failure to open this very file is reworded; faults with a place, or from
        // another file, pass through. If car.json names a missing "./wheel.json", the error
        // carries "wheel.json", matches the normalised name and is reported at the reference in
        // car.json.
        if (!e.place().empty() || e.file() != std::filesystem::path(file).lexically_normal().generic_string())
            throw;
        throwFieldError(ctx, pointer, "an existing file (cannot open '" + file + "')");
    }
}

} // namespace

std::shared_ptr<DataAsset> loadDataAssetFor(ReadContext& ctx, const std::string& file, const std::string& pointer,
                                            const std::type_info& type) {
    if (!ctx.assets) throwFieldError(ctx, pointer, "no data asset here (files are not available)");
    auto asset = loadReferenced(ctx, file, pointer, [&] { return ctx.assets->loadAsset(file); });
    const DataAsset& loaded = *asset;
    // Checked here and not with the typed loadAsset, so the error points at the reference that
    // asked for the wrong type, not at "/type" in the loaded file.
    if (typeid(loaded) != type)
        throwFieldError(ctx, pointer, "a " + registeredName(type) + " data asset ('" + file + "' holds a " +
                                          registeredName(typeid(loaded)) + ")");
    return asset;
}

std::shared_ptr<const Prefab> loadPrefabFor(ReadContext& ctx, const std::string& file, const std::string& pointer) {
    if (!ctx.assets) throwFieldError(ctx, pointer, "no prefab here (files are not available)");
    // Looked up before the path check, so a prefab made by code may have a name that is not a
    // valid asset path.
    if (auto made = ctx.assets->prefab(file)) return made;  // built by code, no file
    return loadReferenced(ctx, file, pointer, [&] { return ctx.assets->loadPrefab(file); });
}

} // namespace vexa
