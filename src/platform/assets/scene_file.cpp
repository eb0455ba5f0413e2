#include "platform/assets/scene_file.h"

#include <nlohmann/json.hpp>

#include "platform/assets/asset_store.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/data_file_error.h"
#include "platform/assets/instantiate.h"
#include "platform/core/engine.h"

namespace vexa {

using nlohmann::json;

namespace {

TrackBuilderHook& trackHook() {
    static TrackBuilderHook hook;
    return hook;
}

std::string escapePointer(const std::string& key) {
    std::string out;
    for (char ch : key) {
        if (ch == '~') out += "~0";
        else if (ch == '/') out += "~1";
        else out += ch;
    }
    return out;
}

GameObject* findInTree(GameObject& root, std::string_view path) {
    if (path.empty() || path == ".") return &root;
    if (Transform* t = root.transform().find(path)) return &t->gameObject();
    return nullptr;
}

GameObject* findByName(GameObject& root, std::string_view name) {
    if (root.name == name) return &root;
    for (Transform* c : root.transform().children())
        if (GameObject* g = findByName(c->gameObject(), name)) return g;
    return nullptr;
}

// Paths start at a root the file made; a bare name also finds a unique deeper object.
GameObject* findAmong(const std::vector<GameObject*>& roots, const std::string& path) {
    const size_t slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (GameObject* r : roots)
        if (r->name == head) {
            if (slash == std::string::npos) return r;
            if (GameObject* g = findInTree(*r, std::string_view(path).substr(slash + 1))) return g;
        }
    if (slash != std::string::npos) return nullptr;
    for (GameObject* r : roots)
        if (GameObject* g = findByName(*r, path)) return g;
    return nullptr;
}

void checkKeys(const ReadContext& ctx, const json& j, const std::string& p, std::initializer_list<std::string_view> allowed,
               const char* what) {
    if (!j.is_object()) throwFieldError(ctx, p, std::string(what) + " as an object, got " + jsonKind(j));
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (auto a : allowed) ok = ok || it.key() == a;
        if (!ok) {
            std::string list;
            for (auto a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
            throwFieldError(ctx, p + "/" + escapePointer(it.key()), "one of " + list + " (no key '" + it.key() + "')");
        }
    }
}

class Reader {
public:
    Reader(AssetStore& assets, Scene& scene, std::string file) : assets_(assets), scene_(scene) {
        ctx_.file = std::move(file);
        ctx_.assets = &assets;
    }

    ReadContext& ctx() { return ctx_; }
    std::vector<GameObject*>& roots() { return roots_; }

    GameObject& readObject(const json& j, Transform* parent, const std::string& p) {
        checkKeys(ctx_, j, p,
                  {"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children",
                   "prefab", "set"},
                  "an object");
        Engine& engine = assets_.engine();
        GameObject* o = nullptr;
        if (auto pf = j.find("prefab"); pf != j.end()) {
            if (!pf->is_string()) throwFieldError(ctx_, p + "/prefab", "a prefab file name");
            auto prefab = assets_.loadPrefab(pf->get<std::string>());
            CloneMap map;
            o = &cloneTree(*prefab->root, scene_, parent, map, false);
        } else {
            if (j.contains("set")) throwFieldError(ctx_, p + "/set", "\"set\" only on prefab instances");
            o = &engine.createObjectUnderConstruction("GameObject", scene_);
            if (parent) o->transform().setParent(parent, false);
        }
        if (!parent) roots_.push_back(o);
        if (auto it = j.find("name"); it != j.end()) {
            if (!it->is_string()) throwFieldError(ctx_, p + "/name", "a string");
            o->name = it->get<std::string>();
        }
        if (auto it = j.find("tag"); it != j.end()) {
            if (!it->is_string()) throwFieldError(ctx_, p + "/tag", "a string");
            o->tag = it->get<std::string>();
        }
        if (auto it = j.find("layer"); it != j.end()) {
            int layer = -1;
            if (it->is_number_integer()) layer = it->get<int>();
            else if (it->is_string()) layer = assets_.layerByName(it->get<std::string>());
            if (layer < 0 || layer > 31) throwFieldError(ctx_, p + "/layer", "a layer number 0-31 or a layer name");
            o->setLayer(layer);
        }
        if (auto it = j.find("active"); it != j.end()) {
            if (!it->is_boolean()) throwFieldError(ctx_, p + "/active", "true or false");
            o->setActive(it->get<bool>());
        }
        if (auto it = j.find("position"); it != j.end()) {
            Vector3 v;
            FieldTraits<Vector3>::read(v, *it, ctx_, p + "/position");
            o->transform().setLocalPosition(v);
        }
        if (auto it = j.find("rotation"); it != j.end()) {
            Quaternion q;
            FieldTraits<Quaternion>::read(q, *it, ctx_, p + "/rotation");
            o->transform().setLocalRotation(q);
        }
        if (auto it = j.find("scale"); it != j.end()) {
            Vector3 v;
            FieldTraits<Vector3>::read(v, *it, ctx_, p + "/scale");
            o->transform().setLocalScale(v);
        }
        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array()) throwFieldError(ctx_, p + "/components", "a list of components");
            for (size_t i = 0; i < it->size(); ++i) readComponent(*o, (*it)[i], p + "/components/" + std::to_string(i));
        }
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) throwFieldError(ctx_, p + "/children", "a list of objects");
            for (size_t i = 0; i < it->size(); ++i)
                readObject((*it)[i], &o->transform(), p + "/children/" + std::to_string(i));
        }
        if (auto it = j.find("set"); it != j.end()) applySet(*it, p + "/set", o);
        return *o;
    }

    void readComponent(GameObject& o, const json& j, const std::string& p) {
        if (!j.is_object()) throwFieldError(ctx_, p, "a component object with a \"type\"");
        auto t = j.find("type");
        if (t == j.end() || !t->is_string()) throwFieldError(ctx_, p + "/type", "the component's type name");
        const std::string type = t->get<std::string>();
        const TypeEntry* e = ComponentRegistry::global().byName(type);
        if (!e || !e->createComponent)
            throwFieldError(ctx_, p + "/type", "a known component type (no component '" + type + "')");
        Component& c = o.addComponent(e->createComponent());
        if (auto en = j.find("enabled"); en != j.end()) {
            if (!en->is_boolean()) throwFieldError(ctx_, p + "/enabled", "true or false");
            c.setEnabled(en->get<bool>());
        }
        e->read(&c, j, ctx_, p);
    }

    // {"Path:Component.field": value}; the path is relative to `base` (or the file's roots).
    void applySet(const json& j, const std::string& p, GameObject* base) {
        if (!j.is_object()) throwFieldError(ctx_, p, "an object of \"Object:Component.field\": value");
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string key = it.key();
            const std::string kp = p + "/" + escapePointer(key);
            const size_t colon = key.rfind(':');
            const size_t dot = key.find('.', colon == std::string::npos ? 0 : colon);
            if (colon == std::string::npos || dot == std::string::npos)
                throwFieldError(ctx_, kp, "a key \"Object:Component.field\"");
            const std::string path = key.substr(0, colon);
            const std::string type = key.substr(colon + 1, dot - colon - 1);
            const std::string field = key.substr(dot + 1);
            GameObject* target = base ? findInTree(*base, path) : findAmong(roots_, path);
            if (!target) throwFieldError(ctx_, kp, "an object path in this file (no object '" + path + "')");
            Component* comp = nullptr;
            for (const auto& c : target->components()) {
                const TypeEntry* e = ComponentRegistry::global().byType(typeid(*c));
                if (e && e->name == type) {
                    comp = c.get();
                    break;
                }
            }
            if (!comp) throwFieldError(ctx_, kp, "a component '" + type + "' on '" + path + "'");
            const TypeEntry* e = ComponentRegistry::global().byName(type);
            json one = json::object();
            one[field] = it.value();
            e->read(comp, one, ctx_, kp.substr(0, kp.size()));
        }
    }

    void resolve() {
        for (size_t i = 0; i < ctx_.deferred.size(); ++i) ctx_.deferred[i]();
        ctx_.deferred.clear();
    }

private:
    AssetStore& assets_;
    Scene& scene_;
    ReadContext ctx_;
    std::vector<GameObject*> roots_;
};

struct SceneDoc {
    std::vector<std::pair<std::string, json>> objects;  // file, object
    std::vector<std::pair<std::string, json>> sets;
    std::string track;
};

void collect(AssetStore& assets, std::string_view file, SceneDoc& doc, int depth) {
    ReadContext ctx;
    ctx.file = std::string(file);
    if (depth > 8) throwFieldError(ctx, "/template", "a template chain without loops");
    const json j = assets.readJson(file);
    checkKeys(ctx, j, "", {"template", "track", "objects", "set", "description"}, "a scene");
    if (auto t = j.find("template"); t != j.end()) {
        if (!t->is_string()) throwFieldError(ctx, "/template", "a scene file name");
        collect(assets, t->get<std::string>(), doc, depth + 1);
    }
    if (auto t = j.find("track"); t != j.end()) {
        if (!t->is_string()) throwFieldError(ctx, "/track", "a track layout file name");
        doc.track = t->get<std::string>();
    }
    if (auto o = j.find("objects"); o != j.end()) {
        if (!o->is_array()) throwFieldError(ctx, "/objects", "a list of objects");
        for (const auto& obj : *o) doc.objects.emplace_back(ctx.file, obj);
    }
    if (auto s = j.find("set"); s != j.end()) doc.sets.emplace_back(ctx.file, *s);
}

} // namespace

void setTrackBuilderHook(TrackBuilderHook hook) { trackHook() = std::move(hook); }

void readSceneFile(AssetStore& assets, Scene& scene, std::string_view file) {
    SceneDoc doc;
    collect(assets, file, doc, 0);
    Engine& engine = assets.engine();

    if (!doc.track.empty()) {
        if (!trackHook()) throw DataFileError(std::string(file), "/track", "a game that can build tracks");
        std::set<std::string> skip;
        for (const auto& [f, o] : doc.objects)
            if (o.is_object() && o.contains("name") && o["name"].is_string()) skip.insert(o["name"].get<std::string>());
        trackHook()(engine, scene, doc.track, skip);
    }

    // One reader per file so errors name the file the object came from.
    std::vector<std::unique_ptr<Reader>> readers;
    std::vector<GameObject*> allRoots;
    auto readerFor = [&](const std::string& f) -> Reader& {
        for (auto& r : readers)
            if (r->ctx().file == f) return *r;
        readers.push_back(std::make_unique<Reader>(assets, scene, f));
        Reader* rd = readers.back().get();
        rd->ctx().findObject = [&scene](const std::string& path) -> GameObject* {
            return findAmong(scene.rootObjects(), path);
        };
        return *rd;
    };
    std::vector<size_t> counters;
    std::map<std::string, size_t> index;
    for (const auto& [f, o] : doc.objects) {
        Reader& r = readerFor(f);
        const size_t i = index[f]++;
        allRoots.push_back(&r.readObject(o, nullptr, "/objects/" + std::to_string(i)));
    }
    for (const auto& [f, s] : doc.sets) {
        Reader& r = readerFor(f);
        r.roots() = scene.rootObjects();
        r.applySet(s, "/set", nullptr);
    }
    for (auto& r : readers) r->resolve();
    for (GameObject* root : allRoots)
        if (!root->isDestroyed()) engine.finishConstruction(*root);
}

GameObject& readPrefabObject(AssetStore& assets, const json& j, const std::string& file) {
    Reader r(assets, assets.dormantScene(), file);
    GameObject* root = nullptr;
    r.ctx().findObject = [&root](const std::string& path) -> GameObject* {
        if (!root) return nullptr;
        if (GameObject* g = findInTree(*root, path)) return g;
        return path.find('/') == std::string::npos ? findByName(*root, path) : nullptr;
    };
    root = &r.readObject(j, nullptr, "");
    r.resolve();
    return *root;
}

std::vector<BuildEntry> loadBuildList(AssetStore& assets, std::string_view file) {
    ReadContext ctx;
    ctx.file = std::string(file);
    const json j = assets.readJson(file);
    checkKeys(ctx, j, "", {"scenes", "description"}, "a build list");
    auto s = j.find("scenes");
    if (s == j.end() || !s->is_array()) throwFieldError(ctx, "/scenes", "a list of scenes");
    std::vector<BuildEntry> out;
    std::set<std::string> seen;
    for (size_t i = 0; i < s->size(); ++i) {
        const json& e = (*s)[i];
        const std::string p = "/scenes/" + std::to_string(i);
        checkKeys(ctx, e, p, {"name", "file"}, "a scene entry");
        if (!e.contains("name") || !e["name"].is_string()) throwFieldError(ctx, p + "/name", "the scene's name");
        if (!e.contains("file") || !e["file"].is_string()) throwFieldError(ctx, p + "/file", "the scene's file");
        BuildEntry b{e["name"].get<std::string>(), e["file"].get<std::string>()};
        if (!seen.insert(b.name).second) throwFieldError(ctx, p + "/name", "a name not used before ('" + b.name + "')");
        out.push_back(std::move(b));
    }
    return out;
}

ScenePreparer makeScenePreparer(AssetStore& assets) {
    return [&assets](const BuildEntry& entry) -> SceneBuilder {
        // Reading the file first catches a missing or broken scene before the old one goes.
        (void)assets.readJson(entry.path);
        return [&assets, path = entry.path](Scene& s) { readSceneFile(assets, s, path); };
    };
}

} // namespace vexa
