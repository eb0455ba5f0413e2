// Scene files give a MeshFilter its geometry as one of the code-made primitives.
#include <algorithm>
#include <charconv>
#include <string>
#include <type_traits>

#include "platform/assets/field_traits.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/primitive_meshes.h"
#include "platform/render/primitives.h"

namespace vexa {

namespace {

// Shown in both errors about an unusable shape name, so it has to list the same names that
// readShape compares against.
constexpr const char* kShapes = "box, roundedBox, sphere, cylinder, cone or plane";

// Reads one shape's settings from j and throws on a bad one, naming the field by p plus the key.
// It holds references only, so the JSON, context and path must outlive it; it is made for a single
// readShape call.
struct ShapeReader {
    const nlohmann::json& j;
    ReadContext& c;
    const std::string& p;

    // A number above 0, or of 0 or more when zero is allowed.
    float number(const char* key, float fallback, bool zeroAllowed = false) const {
        // A missing key returns the fallback as it is, without the range check below, so each
        // default passed in must itself be valid.
        auto it = j.find(key);
        if (it == j.end()) return fallback;
        float v = 0;
        FieldTraits<float>::read(v, *it, c, p + "/" + key);
        if (zeroAllowed ? v < 0 : !(v > 0))
            throwFieldError(c, p + "/" + key,
                            std::string(zeroAllowed ? "a number of 0 or more" : "a number above 0") + ", got " +
                                it->dump());
        return v;
    }
    int count(const char* key, int fallback, int lo, int hi) const {
        auto it = j.find(key);
        if (it == j.end()) return fallback;
        int v = 0;
        FieldTraits<int>::read(v, *it, c, p + "/" + key);
        // Both ends are allowed: with limits 3 and 256, the values 3 and 256 pass, while 2 and 257
        // throw.
        if (v < lo || v > hi)
            throwFieldError(c, p + "/" + key,
                            "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi) +
                                ", got " + it->dump());
        return v;
    }
    // Sizes must be above 0; points may be anything.
    template <class V> V vector(const char* key, V fallback, bool isSize) const {
        auto it = j.find(key);
        if (it == j.end()) return fallback;
        V v;
        FieldTraits<V>::read(v, *it, c, p + "/" + key);
        // Chosen at compile time, because v.z may only be compiled when V is Vector3.
        if constexpr (std::is_same_v<V, Vector3>) {
            // One bad side is enough to refuse the whole size: [1, 0, 2] throws.
            if (isSize && !(v.x > 0 && v.y > 0 && v.z > 0))
                throwFieldError(c, p + "/" + key, "three sizes above 0, got " + it->dump());
        } else {
            if (isSize && !(v.x > 0 && v.y > 0))
                throwFieldError(c, p + "/" + key, "two sizes above 0, got " + it->dump());
        }
        return v;
    }
    Vector3 size3(const char* key, Vector3 fallback) const { return vector(key, fallback, true); }
    Vector2 size2(const char* key, Vector2 fallback) const { return vector(key, fallback, true); }
    Vector3 point(const char* key) const { return vector(key, Vector3{}, false); }
    void onlyKeys(std::initializer_list<std::string_view> keys) const {
        // Without this check a misspelt setting would silently fall back to its default. The
        // object is the whole mesh value, so callers must list "primitive" too. Bare shape names
        // come with an empty object and pass straight through.
        for (auto it = j.begin(); it != j.end(); ++it) {
            if (std::find(keys.begin(), keys.end(), it.key()) != keys.end()) continue;
            std::string list;
            for (auto k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
            throwFieldError(c, p + "/" + it.key(), "one of the shape's settings (" + list + ")");
        }
    }
};

// Exact text of a setting for a shape's key: equal settings give equal keys.
std::string keyPart(float v) {
    // Given no precision, to_chars writes the shortest text that reads back as the same float, so
    // different sizes never share a key: 0.1f becomes " 0.1". The buffer is long enough for any
    // float in this form. The leading space keeps neighbouring numbers apart, so 1 and 12 cannot
    // be confused with 11 and 2.
    char buf[32];
    const auto end = std::to_chars(buf, buf + sizeof buf, v).ptr;
    return " " + std::string(buf, end);
}
std::string keyPart(int v) {
    return " " + std::to_string(v);
}
std::string keyPart(Vector2 v) {
    return keyPart(v.x) + keyPart(v.y);
}
std::string keyPart(Vector3 v) {
    return keyPart(v.x) + keyPart(v.y) + keyPart(v.z);
}

// Settings are read (and checked) before the shared mesh is looked up.
std::shared_ptr<const Mesh> readShape(const std::string& shape, const ShapeReader& r) {
    // Defaults are filled in before the key is made, so "box" and a box with size [1, 1, 1] both
    // get "box 1 1 1 0 0 0" and share one mesh. Every setting that changes the geometry must be in
    // the key, or a different shape would be handed out.
    if (shape == "box") {
        r.onlyKeys({"primitive", "size", "centre"});
        const Vector3 size = r.size3("size", {1, 1, 1}), centre = r.point("centre");
        return sharedPrimitive(shape + keyPart(size) + keyPart(centre),
                               [&] { return makeBox(size, centre); });
    }
    if (shape == "roundedBox") {
        r.onlyKeys({"primitive", "size", "radius", "segments", "centre"});
        const Vector3 size = r.size3("size", {1, 1, 1});
        // Zero is allowed and gives sharp edges. The upper limit is applied later by
        // makeRoundedBox, while the key keeps the radius as written.
        const float radius = r.number("radius", 0.1f, true);
        const int segments = r.count("segments", 3, 1, 16);
        const Vector3 centre = r.point("centre");
        return sharedPrimitive(shape + keyPart(size) + keyPart(radius) + keyPart(segments) + keyPart(centre),
                               [&] { return makeRoundedBox(size, radius, segments, centre); });
    }
    if (shape == "sphere") {
        r.onlyKeys({"primitive", "radius", "segments", "rings"});
        const float radius = r.number("radius", 0.5f);
        // The lower limits are the fewest that makeSphere builds with, so the key matches the real
        // counts. The upper ones bound the mesh at 257 * 129 = 33153 vertices.
        const int segments = r.count("segments", 16, 3, 256), rings = r.count("rings", 8, 2, 128);
        return sharedPrimitive(shape + keyPart(radius) + keyPart(segments) + keyPart(rings),
                               [&] { return makeSphere(radius, segments, rings); });
    }
    if (shape == "cylinder" || shape == "cone") {
        r.onlyKeys({"primitive", "radius", "height", "segments"});
        const float radius = r.number("radius", 0.5f), height = r.number("height", 1);
        const int segments = r.count("segments", 12, 3, 256);
        // The shape name at the front of the key keeps a cylinder and a cone of equal settings
        // apart. The lambda may capture locals by reference because sharedPrimitive calls it, if
        // at all, before returning.
        return sharedPrimitive(shape + keyPart(radius) + keyPart(height) + keyPart(segments), [&] {
            return shape == "cylinder" ? makeCylinder(radius, height, segments)
                                       : makeCone(radius, height, segments);
        });
    }
    if (shape == "plane") {
        r.onlyKeys({"primitive", "size"});
        const Vector2 size = r.size2("size", {10, 10});
        return sharedPrimitive(shape + keyPart(size), [&] { return makePlane(size); });
    }
    // Names must match exactly, so "Box" ends up here too. No value is returned after this call,
    // so it has to throw.
    throwFieldError(r.c, r.p, std::string("a primitive shape: ") + kShapes + " (got '" + shape + "')");
}

} // namespace

// Lets a mesh field be read from a scene file. The specialisation must be declared before any code
// that would instantiate FieldTraits for this type, so keep it above reflect.
template <> struct FieldTraits<std::shared_ptr<const Mesh>> : PlainCopy<std::shared_ptr<const Mesh>> {
    // "box" or {"primitive": "box", "size": [x, y, z]}; null for none.
    static void read(std::shared_ptr<const Mesh>& v, const nlohmann::json& j, ReadContext& c,
                     const std::string& p) {
        if (j.is_null()) {
            v.reset();
            return;
        }
        // Static because ShapeReader keeps a reference to it. With no keys present every setting
        // takes its default: "sphere" means radius 0.5, 16 segments and 8 rings.
        static const nlohmann::json kNoSettings = nlohmann::json::object();
        if (j.is_string()) {
            v = readShape(j.get<std::string>(), ShapeReader{kNoSettings, c, p});
            return;
        }
        if (!j.is_object())
            throwFieldError(c, p, std::string("a primitive shape name or object, got ") + jsonKind(j));
        auto it = j.find("primitive");
        if (it == j.end() || !it->is_string())
            throwFieldError(c, p + "/primitive", std::string("the name of a primitive shape: ") + kShapes);
        // The assignment happens only once readShape has returned, so settings that throw leave
        // the earlier mesh in place.
        v = readShape(it->get<std::string>(), ShapeReader{j, c, p});
    }
    static nlohmann::json write(const std::shared_ptr<const Mesh>& v) {
        return v ? nlohmann::json(v->name) : nlohmann::json();
    }
};

void MeshFilter::reflect(Fields<MeshFilter>& f) {
    f("mesh", &MeshFilter::mesh);
}

} // namespace vexa
