#include "platform/assets/field_traits.h"

#include <cmath>

#include "platform/assets/asset_store.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/data_file_error.h"
#include "platform/core/game_object.h"

namespace vexa {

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

void throwFieldError(const ReadContext& ctx, const std::string& pointer, const std::string& expected) {
    throw DataFileError(ctx.file, pointer.empty() ? "/" : pointer, expected);
}

std::string jsonKind(const nlohmann::json& j) {
    switch (j.type()) {
    case nlohmann::json::value_t::null: return "null";
    case nlohmann::json::value_t::boolean: return "a boolean";
    case nlohmann::json::value_t::string: return "a string";
    case nlohmann::json::value_t::array: return "a list";
    case nlohmann::json::value_t::object: return "an object";
    case nlohmann::json::value_t::number_float: return "a number with a fraction";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned: return "a whole number";
    default: return "something else";
    }
}

std::string objectPathOf(const GameObject* o) {
    if (!o) return "";
    std::string path = o->name;
    for (const Transform* t = o->transform().parent(); t; t = t->parent()) path = t->gameObject().name + "/" + path;
    return path;
}

void readFloats(float* out, int n, const nlohmann::json& j, ReadContext& c, const std::string& p) {
    static const char* names[] = {"x", "y", "z", "w"};
    const std::string want = "a list of " + std::to_string(n) + " numbers";
    if (j.is_array()) {
        if (static_cast<int>(j.size()) != n) throwFieldError(c, p, want + ", got " + std::to_string(j.size()));
        for (int i = 0; i < n; ++i) {
            if (!j[static_cast<size_t>(i)].is_number()) throwFieldError(c, p + "/" + std::to_string(i), "a number");
            out[i] = j[static_cast<size_t>(i)].get<float>();
        }
        return;
    }
    if (j.is_object()) {
        for (int i = 0; i < n; ++i) {
            auto it = j.find(names[i]);
            if (it == j.end() || !it->is_number()) throwFieldError(c, p + "/" + names[i], "a number");
            out[i] = it->get<float>();
        }
        return;
    }
    throwFieldError(c, p, want + ", got " + jsonKind(j));
}

void FieldTraits<Quaternion>::read(Quaternion& q, const nlohmann::json& j, ReadContext& c, const std::string& p) {
    if (j.is_array() && j.size() == 3) {
        Vector3 e;
        readFloats(&e.x, 3, j, c, p);
        q = Quaternion::euler(e);
        return;
    }
    float v[4];
    readFloats(v, 4, j, c, p);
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
        v.a = 1;
        return;
    }
    if (!j.is_array() || j.size() != 4) throwFieldError(c, p, "a colour: \"#RRGGBB\" or [r, g, b, a]");
    readFloats(&v.r, 4, j, c, p);
}

void FieldTraits<AnimationCurve>::read(AnimationCurve& v, const nlohmann::json& j, ReadContext& c,
                                        const std::string& p) {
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
            float nums[4] = {0, 0, 0, 0};
            for (size_t n = 0; n < k.size(); ++n) {
                if (!k[n].is_number()) throwFieldError(c, kp + "/" + std::to_string(n), "a number");
                nums[n] = k[n].get<float>();
            }
            f = {nums[0], nums[1], nums[2], nums[3]};
        } else if (k.is_object()) {
            auto num = [&](const char* name, float def) {
                auto it = k.find(name);
                if (it == k.end()) return def;
                if (!it->is_number()) throwFieldError(c, kp + "/" + name, "a number");
                return it->get<float>();
            };
            f = {num("time", 0), num("value", 0), num("inTangent", 0), num("outTangent", 0)};
        } else {
            throwFieldError(c, kp, "a curve key [time, value] or [time, value, inTangent, outTangent]");
        }
        out.push_back(f);
    }
    v = AnimationCurve(std::move(out));
}

nlohmann::json FieldTraits<AnimationCurve>::write(const AnimationCurve& v) {
    nlohmann::json a = nlohmann::json::array();
    for (const auto& k : v.keys) a.push_back({k.time, k.value, k.inTangent, k.outTangent});
    return a;
}

GameObject* resolveReference(ReadContext& c, const nlohmann::json& j, const std::string& p, bool& isNull) {
    isNull = j.is_null();
    if (isNull) return nullptr;
    if (!j.is_string()) throwFieldError(c, p, "an object path, got " + jsonKind(j));
    return nullptr;
}

void FieldTraits<GameObject*>::read(GameObject*& v, const nlohmann::json& j, ReadContext& c, const std::string& p) {
    bool isNull = false;
    resolveReference(c, j, p, isNull);
    if (isNull) {
        v = nullptr;
        return;
    }
    GameObject** slot = &v;
    const std::string path = j.get<std::string>();
    ReadContext* ctx = &c;
    c.deferred.push_back([slot, path, ctx, p] {
        GameObject* o = ctx->findObject(path);
        if (!o) throwFieldError(*ctx, p, "an object path in this file (no object '" + path + "')");
        *slot = o;
    });
}

void FieldTraits<Transform*>::read(Transform*& v, const nlohmann::json& j, ReadContext& c, const std::string& p) {
    bool isNull = false;
    resolveReference(c, j, p, isNull);
    if (isNull) {
        v = nullptr;
        return;
    }
    Transform** slot = &v;
    const std::string path = j.get<std::string>();
    ReadContext* ctx = &c;
    c.deferred.push_back([slot, path, ctx, p] {
        GameObject* o = ctx->findObject(path);
        if (!o) throwFieldError(*ctx, p, "an object path in this file (no object '" + path + "')");
        *slot = &o->transform();
    });
}

void FieldTraits<Transform*>::copy(Transform*& dst, Transform* const& src, const CloneMap& m) {
    dst = src ? &m.object(&src->gameObject())->transform() : nullptr;
}

nlohmann::json FieldTraits<Transform*>::write(Transform* const& v) {
    return v ? nlohmann::json(objectPathOf(&v->gameObject())) : nlohmann::json();
}

nlohmann::json FieldTraits<std::shared_ptr<const Prefab>>::write(const std::shared_ptr<const Prefab>& v) {
    return v ? nlohmann::json(v->name) : nlohmann::json();
}

std::shared_ptr<DataAsset> loadDataAssetFor(ReadContext& ctx, const std::string& file, const std::string& pointer,
                                            const std::type_info& type) {
    if (!ctx.assets) throwFieldError(ctx, pointer, "no data asset here (files are not available)");
    try {
        return ctx.assets->loadAsset(file, type);
    } catch (const DataFileError&) {
        throw;
    } catch (const std::exception& e) {
        throwFieldError(ctx, pointer, std::string("a loadable data asset: ") + e.what());
    }
}

std::shared_ptr<const Prefab> loadPrefabFor(ReadContext& ctx, const std::string& file, const std::string& pointer) {
    if (!ctx.assets) throwFieldError(ctx, pointer, "no prefab here (files are not available)");
    return ctx.assets->loadPrefab(file);
}

} // namespace vexa
