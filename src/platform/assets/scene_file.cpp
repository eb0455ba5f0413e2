/*
 * Turns scene, prefab and build list JSON into objects and entries. Objects and components are
 * made first, their fields are set by queued jobs once all objects exist, and a scene's objects
 * are woken last. The files of a scene are read template first, each by its own Reader, and share
 * one job list, so a scene's "set" values land after its template's. The jobs refer to the parsed
 * documents and the readers, which must live until the jobs have run. When reading fails, the
 * objects the readers made are destroyed before the error goes on.
 */
#include "platform/assets/scene_file.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/assets/asset_store.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/data_file_error.h"
#include "platform/assets/instantiate.h"
#include "platform/assets/name_index.h"
#include "platform/core/engine.h"

namespace vexa {

using nlohmann::json;

namespace {

// An empty path or "." means the root itself; other paths are relative to it and do not start with
// its name.
GameObject* findInTree(GameObject& root, std::string_view path) {
    if (path.empty() || path == ".") return &root;
    if (Transform* t = root.transform().find(path)) return &t->gameObject();
    return nullptr;
}

// Depth first with the root included, so of several objects with the same name the first one in
// child order wins.
GameObject* findByName(GameObject& root, std::string_view name) {
    if (root.name == name) return &root;
    for (Transform* c : root.transform().children())
        if (GameObject* g = findByName(c->gameObject(), name)) return g;
    return nullptr;
}


// Refuses keys outside the allowed list, so a misspelt key is an error and not a silently ignored
// value: "postion" in the third object is reported at "/objects/2/postion". It does not check that
// a key is present or that its value has the right type; the callers do that.
void checkKeys(const ReadContext& ctx, const json& j, const std::string& p, std::initializer_list<std::string_view> allowed,
               const char* what) {
    if (!j.is_object()) throwFieldError(ctx, p, std::string(what) + " as an object, got " + jsonKind(j));
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool ok = false;
        for (auto a : allowed) ok = ok || it.key() == a;
        if (!ok) {
            std::string list;
            for (auto a : allowed) list += (list.empty() ? "" : ", ") + std::string(a);
            throwFieldError(ctx, p + "/" + jsonPointerToken(it.key()), "one of " + list + " (no key '" + it.key() + "')");
        }
    }
}

// Deeper hierarchies than this are taken for a broken file (and would exhaust the stack).
constexpr int kMaxDepth = 64;
// Counts the scene file itself. The sixteenth file may still be read, but a template named in it
// is refused.
constexpr size_t kMaxTemplateChain = 16;

// Setting one component's fields (or one "set" block) once every object of the file exists,
// so references resolve at once and a later override never meets a half-resolved field.
struct FieldJob {
    // The context whose deferred list the job fills, so runJobs knows which list to empty after
    // it. It belongs to a Reader and must outlive the job.
    ReadContext* ctx;
    std::function<void()> run;
};

// Runs the jobs in the order they were queued and resolves the references of each before the next
// one starts. A "set" queued after a component's own fields therefore replaces values that are
// already complete.
void runJobs(std::vector<FieldJob>& jobs) {
    for (size_t i = 0; i < jobs.size(); ++i) {
        jobs[i].run();
        auto& deferred = jobs[i].ctx->deferred;
        for (size_t d = 0; d < deferred.size(); ++d) deferred[d]();
        // The jobs of one reader share this list. Left in place, these assignments would run again
        // after the next job and could undo an override made in between.
        deferred.clear();
    }
    jobs.clear();
}

// Reads the objects of one file in two stages: objects and components are made at once, while
// field values are queued as jobs. Jobs keep the reader's address and that of its context, so a
// Reader must stay where it is until they have run.
class Reader {
public:
    Reader(AssetStore& assets, Scene& scene, std::string file, std::vector<FieldJob>& jobs)
        : assets_(assets), scene_(scene), jobs_(jobs) {
        ctx_.file = std::move(file);
        ctx_.assets = &assets;
    }

    ReadContext& ctx() { return ctx_; }
    // Top-level objects this reader made, to take back when the file turns out broken.
    const std::vector<GameObject*>& made() const { return made_; }

    // Makes one object and, through recursion, its children. The order matters for the jobs:
    // components are queued first, then the children's, then this object's "set". An instance
    // nested in another object therefore applies its own "set" before the outer one, and the outer
    // one wins.
    GameObject& readObject(const json& j, Transform* parent, const std::string& p, int depth) {
        checkKeys(ctx_, j, p,
                  {"name", "tag", "layer", "active", "position", "rotation", "scale", "components", "children",
                   "prefab", "set"},
                  "an object");
        if (depth > kMaxDepth)
            throwFieldError(ctx_, p, "a hierarchy at most " + std::to_string(kMaxDepth) + " levels deep");
        Engine& engine = assets_.engine();
        GameObject* o = nullptr;
        if (auto pf = j.find("prefab"); pf != j.end()) {
            if (!pf->is_string()) throwFieldError(ctx_, p + "/prefab", "a prefab file name");
            auto prefab = loadPrefabFor(ctx_, pf->get<std::string>(), p + "/prefab");
            CloneMap map;
            // The instance starts as a copy of the prefab's tree. The keys read below change just
            // what they name, while "components" and "children" add to what the copy already has.
            o = &cloneTree(*prefab->root, scene_, parent, map, false);
        } else {
            if (j.contains("set")) throwFieldError(ctx_, p + "/set", "\"set\" only on prefab instances");
            o = &engine.createObjectUnderConstruction("GameObject", scene_);
            if (parent) o->transform().setParent(parent, false);
        }
        // Recorded before the remaining keys are read, so an object whose name or components turn
        // out to be wrong is still taken back. Children are not recorded, as they hang below a
        // recorded object.
        if (!parent) made_.push_back(o);
        if (auto it = j.find("name"); it != j.end()) {
            if (!it->is_string()) throwFieldError(ctx_, p + "/name", "a string");
            o->name = it->get<std::string>();
        }
        if (auto it = j.find("tag"); it != j.end()) {
            if (!it->is_string()) throwFieldError(ctx_, p + "/tag", "a string");
            o->tag = it->get<std::string>();
        }
        if (auto it = j.find("layer"); it != j.end()) {
            long long layer = -1;
            // A large unsigned number is caught before it is converted to a signed one. So 12
            // stays 12, 40 becomes -1 and is refused below, and -3 takes the next branch and fails
            // the same range check. A number with a fraction matches no branch and keeps the -1.
            if (it->is_number_unsigned()) layer = it->get<unsigned long long>() > 31 ? -1 : it->get<long long>();
            else if (it->is_number_integer()) layer = it->get<long long>();
            else if (it->is_string()) layer = assets_.layerByName(it->get<std::string>());
            if (layer < 0 || layer > 31) throwFieldError(ctx_, p + "/layer", "a layer number 0-31 or a layer name");
            o->setLayer(static_cast<int>(layer));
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
                readObject((*it)[i], &o->transform(), p + "/children/" + std::to_string(i), depth + 1);
        }
        // Queued after the jobs of all components and children read above, so its values are the
        // last ones set on this instance by this object.
        if (auto it = j.find("set"); it != j.end()) queueSet(*it, p + "/set", o);
        return *o;
    }

    void readComponent(GameObject& o, const json& j, const std::string& p) {
        if (!j.is_object()) throwFieldError(ctx_, p, "a component object with a \"type\"");
        auto t = j.find("type");
        if (t == j.end() || !t->is_string()) throwFieldError(ctx_, p + "/type", "the component's type name");
        const std::string type = t->get<std::string>();
        const TypeEntry* e = ComponentRegistry::global().byName(type);
        // A registered type that has no way to create a component is refused just like an unknown
        // name.
        if (!e || !e->createComponent)
            throwFieldError(ctx_, p + "/type", "a known component type (no component '" + type + "')");
        // Added now, while its fields wait, so that a reference set by an earlier job can already
        // find this component.
        Component& c = o.addComponent(e->createComponent());
        if (auto en = j.find("enabled"); en != j.end()) {
            if (!en->is_boolean()) throwFieldError(ctx_, p + "/enabled", "true or false");
            c.setEnabled(en->get<bool>());
        }
        // The job refers to the component and to the JSON without copying them, so the document
        // must stay alive and unchanged until runJobs has finished. The place is copied because
        // callers pass a temporary string.
        jobs_.push_back({&ctx_, [this, e, &c, &j, p] { e->read(&c, j, ctx_, p); }});
    }

    // {"Path:Component.field": value}; the path is relative to `base` ("" or "." is base itself)
    // or, without a base, starts at a root of the scene.
    // References set on a prefab instance look inside that instance first.
    void queueSet(const json& j, const std::string& p, GameObject* base) {
        if (!j.is_object()) throwFieldError(ctx_, p, "an object of \"Object:Component.field\": value");
        jobs_.push_back({&ctx_, [this, &j, p, base] {
                             // Without an instance the normal lookup is the right one, and runJobs
                             // resolves the references afterwards.
                             if (!base) return applySet(j, p, nullptr);
                             auto outer = ctx_.findObject;
                             // While the job runs, a reference is looked up as a path below the
                             // instance, then, if it has no slash, as a name at any depth in it,
                             // and last by the file's own lookup. With two instances that each
                             // hold a "Wheel", each one finds its own.
                             ctx_.findObject = [base, outer](const std::string& path) -> GameObject* {
                                 if (GameObject* g = findInTree(*base, path)) return g;
                                 if (path.find('/') == std::string::npos)
                                     if (GameObject* g = findByName(*base, path)) return g;
                                 return outer ? outer(path) : nullptr;
                             };
                             try {
                                 applySet(j, p, base);
                                 // The references must be resolved here and not left to runJobs,
                                 // which would do it after the file's own lookup is back in place
                                 // and could find an object outside the instance.
                                 for (size_t d = 0; d < ctx_.deferred.size(); ++d) ctx_.deferred[d]();
                                 ctx_.deferred.clear();
                             } catch (...) {
                                 // The context is shared by the other jobs of this reader, so the
                                 // lookup is put back on failure as well.
                                 ctx_.findObject = outer;
                                 throw;
                             }
                             ctx_.findObject = outer;
                         }});
    }

    // {"Path": [component, ...], "tag:Tag": [...]}: components added to objects that already
    // exist when the file's own objects are made (the track's, or another file's). A path must
    // name an object; a tag may match none. Objects already awake sleep (are deactivated) until
    // every field is set, so the added components wake seeing their fields like the file's own.
    void attach(const json& j, const std::string& p, const std::set<const GameObject*>& building,
                std::vector<GameObject*>& sleeping) {
        if (!j.is_object()) throwFieldError(ctx_, p, "an object of \"Object\": [components]");
        // Built once for the whole block. Adding components changes neither names nor parents, so
        // it stays right throughout the loop.
        const NameIndex index(scene_.rootObjects());
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const std::string kp = p + "/" + jsonPointerToken(key);
            if (!it->is_array()) throwFieldError(ctx_, kp, "a list of components");
            std::vector<GameObject*> targets;
            // Matches the prefix at the very start of the key only. Such a key is always taken as
            // a tag, even when an object has that name.
            if (key.rfind("tag:", 0) == 0) {
                const std::string tag = key.substr(4);
                for (const auto& o : scene_.objects())
                    if (o->tag == tag && !o->isDestroyed()) targets.push_back(o.get());
            } else if (GameObject* o = index.find(key)) {
                targets.push_back(o);
            } else {
                throwFieldError(ctx_, kp, "an object path in the scene (no object '" + key + "')");
            }
            for (GameObject* target : targets) {
                // The set of objects under construction holds top-level objects, so the target's
                // topmost parent is the one to look up.
                const Transform* top = &target->transform();
                while (top->parent()) top = top->parent();
                // Objects of these files are not awake yet and need no sleep. One that is already
                // inactive is left out, so it is not switched on at the end; this also keeps a
                // target named by two keys from being listed twice.
                if (!building.count(&top->gameObject()) && target->activeSelf()) {
                    target->setActive(false);
                    sleeping.push_back(target);
                }
                for (size_t i = 0; i < it->size(); ++i) readComponent(*target, (*it)[i], kp + "/" + std::to_string(i));
            }
        }
    }

private:
    void applySet(const json& j, const std::string& p, GameObject* base) {
        auto& registry = ComponentRegistry::global();
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            const std::string kp = p + "/" + jsonPointerToken(key);
            // The last colon ends the path, and the first dot after it ends the type, so object
            // names may contain both. "Arm/Hand:Light.range" has its colon at 8 and its dot at 14,
            // which gives the path "Arm/Hand", five characters for the type "Light" and the field
            // "range".
            const size_t colon = key.rfind(':');
            const size_t dot = key.find('.', colon == std::string::npos ? 0 : colon);
            if (colon == std::string::npos || dot == std::string::npos)
                throwFieldError(ctx_, kp, "a key \"Object:Component.field\"");
            const std::string path = key.substr(0, colon);
            const std::string type = key.substr(colon + 1, dot - colon - 1);
            const std::string field = key.substr(dot + 1);
            // On an instance the path is strictly relative and a bare name is not searched for at
            // depth, unlike in references. An empty path, as in ":Light.range", is the instance
            // itself.
            GameObject* target = base ? findInTree(*base, path) : ctx_.findObject(path);
            if (!target) throwFieldError(ctx_, kp, "an object path in this file (no object '" + path + "')");
            Component* comp = nullptr;
            const TypeEntry* entry = nullptr;
            for (const auto& c : target->components()) {
                const Component& one = *c;
                // The name of the component's concrete type is compared. When an object has
                // several components of one type, the first that is not destroyed is the one set.
                const TypeEntry* e = registry.byType(typeid(one));
                if (e && e->name == type && !c->isDestroyed()) {
                    comp = c.get();
                    entry = e;
                    break;
                }
            }
            if (!comp) throwFieldError(ctx_, kp, "a component '" + type + "' on '" + path + "'");
            // Handled before the field list is asked, so a field of that name in the type itself
            // cannot be reached with a "set" key.
            if (field == "enabled") {
                if (!it->is_boolean()) throwFieldError(ctx_, kp, "true or false");
                comp->setEnabled(it->get<bool>());
                continue;
            }
            entry->readField(comp, field, it.value(), ctx_, kp);
        }
    }

    AssetStore& assets_;
    Scene& scene_;
    // Shared by all readers of one load, which keeps the jobs in order across files.
    std::vector<FieldJob>& jobs_;
    ReadContext ctx_;
    std::vector<GameObject*> made_;
};

// The files of a scene, template first; each keeps its parsed text alive while it is read.
struct SceneDoc {
    struct File {
        std::string name;
        std::unique_ptr<json> owned;  // null for a document the caller keeps
        // Points at the owned document, or at the caller's when there is none. It stays valid when
        // a File is moved, because the document itself does not move.
        const json* j;
    };
    std::vector<File> files;
    std::string track;
};

// Goes down to the outermost template before adding the file itself, so the list starts with that
// template and ends with the scene. The track is set on the way back, which lets a scene's own
// "track" replace its template's.
void collect(AssetStore& assets, const json& j, const std::string& file, SceneDoc& doc,
             std::vector<std::string>& chain, std::unique_ptr<json> owned) {
    ReadContext ctx;
    ctx.file = file;
    chain.push_back(file);
    checkKeys(ctx, j, "", {"template", "track", "objects", "attach", "set", "description"}, "a scene");
    if (auto o = j.find("objects"); o != j.end() && !o->is_array())
        throwFieldError(ctx, "/objects", "a list of objects");
    if (auto t = j.find("template"); t != j.end()) {
        if (!t->is_string()) throwFieldError(ctx, "/template", "a scene file name");
        const std::string name = t->get<std::string>();
        checkFileReference(ctx, name, "/template");
        // Names are compared as written. If a names b and b names a, the message shows "a -> b ->
        // a".
        for (const std::string& f : chain)
            if (f == name) {
                std::string loop;
                for (const std::string& g : chain) loop += g + " -> ";
                throwFieldError(ctx, "/template", "a template chain without loops (" + loop + name + ")");
            }
        if (chain.size() >= kMaxTemplateChain)
            throwFieldError(ctx, "/template",
                            "a template chain at most " + std::to_string(kMaxTemplateChain) + " files long");
        auto parsed = std::make_unique<json>();
        try {
            *parsed = assets.readJson(name);
        } catch (const DataFileError& e) {
            // A fault in the named file without a place is reported at the "template" key that
            // asked for it. One with a place, or about another file, already says where to look
            // and goes on unchanged.
            if (!e.place().empty() || e.file() != name) throw;
            throwFieldError(ctx, "/template", "an existing file (cannot open '" + name + "')");
        }
        // Taken before the move: ownership passes to the list of files, but the document keeps its
        // address.
        const json& tj = *parsed;
        collect(assets, tj, name, doc, chain, std::move(parsed));
    }
    if (auto t = j.find("track"); t != j.end()) {
        if (!t->is_string()) throwFieldError(ctx, "/track", "a track layout file name");
        doc.track = t->get<std::string>();
        checkFileReference(ctx, doc.track, "/track");
    }
    doc.files.push_back({file, std::move(owned), &j});
}

} // namespace

void readSceneFile(AssetStore& assets, Scene& scene, std::string_view file) {
    // The temporary document lives until this call returns, which is long enough because all jobs
    // run inside it.
    readSceneJson(assets, scene, assets.readJson(file), std::string(file));
}

namespace {

void readSceneDocument(AssetStore& assets, Scene& scene, const json& j, const std::string& fileName) {
    SceneDoc doc;
    std::vector<std::string> chain;
    collect(assets, j, fileName, doc, chain, nullptr);
    Engine& engine = assets.engine();

    // The scene may already hold objects, so the roots the track generator adds are found by
    // comparing with this list.
    const std::vector<GameObject*> before = scene.rootObjects();
    if (!doc.track.empty()) {
        const SceneGenerator* build = assets.sceneGenerator("track");
        if (!build) throw DataFileError(fileName, "/track", "a game that can build tracks");
        // Names of the files' top-level objects, handed to the generator. The objects have not
        // been checked yet, so malformed ones are passed over here and reported by readObject.
        std::set<std::string> skip;
        for (const auto& f : doc.files)
            if (auto o = f.j->find("objects"); o != f.j->end())
                for (const json& obj : *o)
                    if (obj.is_object() && obj.contains("name") && obj["name"].is_string())
                        skip.insert(obj["name"].get<std::string>());
        (*build)(scene, doc.track, skip);
    }

    // No reader made these, so they are remembered here to be destroyed if reading the files
    // fails.
    std::vector<GameObject*> trackRoots;
    for (GameObject* r : scene.rootObjects())
        if (std::find(before.begin(), before.end(), r) == before.end()) trackRoots.push_back(r);

    // One reader per file so errors name the file the object came from.
    std::vector<FieldJob> jobs;
    // Held by pointer because queued jobs keep the address of their reader, which would change
    // when the list grows.
    std::vector<std::unique_ptr<Reader>> readers;
    std::unique_ptr<NameIndex> index;  // the scene's names, for references
    std::vector<GameObject*> roots;
    std::vector<GameObject*> sleeping;  // awake objects given components, woken again below
    try {
        for (const auto& f : doc.files) {
            readers.push_back(std::make_unique<Reader>(assets, scene, f.name, jobs));
            // Built at the first lookup, when every object of the files exists.
            readers.back()->ctx().findObject = [&scene, &index](const std::string& path) -> GameObject* {
                if (!index) index = std::make_unique<NameIndex>(scene.rootObjects());
                return index->find(path);
            };
            if (auto o = f.j->find("objects"); o != f.j->end())
                for (size_t i = 0; i < o->size(); ++i) {
                    const std::string p = "/objects/" + std::to_string(i);
                    roots.push_back(&readers.back()->readObject((*o)[i], nullptr, p, 0));
                }
        }
        // Components for objects made elsewhere (the track), template first.
        const std::set<const GameObject*> building(roots.begin(), roots.end());
        // There is one reader for each file in the same order, so the index pairs a block with the
        // reader whose errors name its file.
        for (size_t i = 0; i < doc.files.size(); ++i) {
            const json& fj = *doc.files[i].j;
            if (auto a = fj.find("attach"); a != fj.end()) readers[i]->attach(*a, "/attach", building, sleeping);
        }
        // Per-scene values go after every file's objects, template first.
        for (size_t i = 0; i < doc.files.size(); ++i) {
            const json& fj = *doc.files[i].j;
            if (auto s = fj.find("set"); s != fj.end()) readers[i]->queueSet(*s, "/set", nullptr);
        }
        // Up to here just objects and components exist; the values of their fields are read and
        // checked now, so those faults surface inside this try.
        runJobs(jobs);
    } catch (...) {
        for (auto& r : readers)
            for (GameObject* o : r->made()) engine.destroy(*o);
        for (GameObject* o : trackRoots) engine.destroy(*o);
        throw;
    }
    // Objects given components wake first: the file's own awakes find them active.
    for (GameObject* o : sleeping) o->setActive(true);
    // Callbacks run once the whole file is built, so an awake sees every reference set.
    for (GameObject* root : roots)
        if (!root->isDestroyed()) engine.finishConstruction(*root);
}

// Builds the single object the document describes in the dormant scene and does not wake it.
// References are looked up inside the prefab's own tree, never in a running scene.
GameObject& readPrefabDocument(AssetStore& assets, const json& j, const std::string& file) {
    std::vector<FieldJob> jobs;
    Reader r(assets, assets.dormantScene(), file, jobs);
    GameObject* root = nullptr;
    // Captures the variable and not its value, which is still null here. The jobs run after it has
    // been set, so their lookups see the finished tree.
    r.ctx().findObject = [&root](const std::string& path) -> GameObject* {
        if (!root) return nullptr;
        if (GameObject* g = findInTree(*root, path)) return g;
        return path.find('/') == std::string::npos ? findByName(*root, path) : nullptr;
    };
    try {
        root = &r.readObject(j, nullptr, "", 0);
        runJobs(jobs);
    } catch (...) {
        for (GameObject* o : r.made()) assets.engine().destroy(*o);
        throw;
    }
    return *root;
}

std::vector<BuildEntry> readBuildList(AssetStore& assets, std::string_view file) {
    ReadContext ctx;
    ctx.file = std::string(file);
    const json j = assets.readJson(file);
    checkKeys(ctx, j, "", {"scenes", "description"}, "a build list");
    auto s = j.find("scenes");
    // A missing key, another type and an empty list get the same error, so a returned list has at
    // least one entry.
    if (s == j.end() || !s->is_array() || s->empty()) throwFieldError(ctx, "/scenes", "a list of at least one scene");
    std::vector<BuildEntry> out;
    std::set<std::string> seen;
    for (size_t i = 0; i < s->size(); ++i) {
        const json& e = (*s)[i];
        const std::string p = "/scenes/" + std::to_string(i);
        checkKeys(ctx, e, p, {"name", "file"}, "a scene entry");
        if (!e.contains("name") || !e["name"].is_string()) throwFieldError(ctx, p + "/name", "the scene's name");
        if (!e.contains("file") || !e["file"].is_string()) throwFieldError(ctx, p + "/file", "the scene's file");
        BuildEntry b{e["name"].get<std::string>(), e["file"].get<std::string>()};
        checkFileReference(ctx, b.path, p + "/file");
        // The set keeps its own copy of the name, so moving the entry into the result below does
        // not disturb later comparisons.
        if (!seen.insert(b.name).second) throwFieldError(ctx, p + "/name", "a name not used before ('" + b.name + "')");
        out.push_back(std::move(b));
    }
    return out;
}

} // namespace

// A value the readers take without a check (a string where one must be) is still the file's
// fault, so no exception of the JSON library leaves them.
void readSceneJson(AssetStore& assets, Scene& scene, const json& j, const std::string& fileName) {
    try {
        // Objects made before a library error are already destroyed when it gets here, as the
        // inner function cleans up and rethrows.
        readSceneDocument(assets, scene, j, fileName);
    } catch (const json::exception& e) {
        throw jsonLibraryFault(fileName, e);
    }
}

GameObject& readPrefabObject(AssetStore& assets, const json& j, const std::string& file) {
    try {
        return readPrefabDocument(assets, j, file);
    } catch (const json::exception& e) {
        throw jsonLibraryFault(file, e);
    }
}

std::vector<BuildEntry> loadBuildList(AssetStore& assets, std::string_view file) {
    try {
        return readBuildList(assets, file);
    } catch (const json::exception& e) {
        throw jsonLibraryFault(std::string(file), e);
    }
}

// Reads ahead the files a scene needs and runs the hooks registered for its keys, reporting
// progress as it goes. It creates no objects. The returned function refers to the asset store,
// which must outlive it.
ScenePrefetcher makeScenePrefetcher(AssetStore& assets) {
    return [&assets](const BuildEntry& entry, const std::function<void(float)>& done) {
        // The scene file, then its templates outward; the first "track" met is the scene's.
        std::vector<std::pair<std::string, std::string>> keyed;  // key, value for prefetch hooks
        std::string file = entry.path;
        // The limit also ends a loop of templates, which is not reported here but by collect when
        // the scene is really read.
        for (size_t depth = 0; depth < kMaxTemplateChain && isAssetPath(file); ++depth) {
            json j = readJsonFile(assets.resolve(file), file);
            std::string next;
            if (j.is_object()) {
                // Takes the string values whose key has a hook. The first value of a key is kept,
                // so the scene's comes before its template's, the same choice collect makes for
                // "track".
                for (auto it = j.begin(); it != j.end(); ++it)
                    if (it->is_string() && assets.scenePrefetch(it.key()) &&
                        std::none_of(keyed.begin(), keyed.end(), [&](const auto& k) { return k.first == it.key(); }))
                        keyed.emplace_back(it.key(), it->get<std::string>());
                if (auto t = j.find("template"); t != j.end() && t->is_string()) next = t->get<std::string>();
            }
            // The document is given away here, so the next file name and the values for the hooks
            // are copied out of it first.
            assets.keepPrefetched(file, std::move(j));
            // The scene file alone brings progress to 0.25, and one template brings it to 0.4,
            // where the share of the hooks begins.
            done(0.1f + 0.3f * static_cast<float>(depth + 1) / 2);
            file = next;
        }
        for (size_t i = 0; i < keyed.size(); ++i) {
            if (const auto* prefetch = assets.scenePrefetch(keyed[i].first)) (*prefetch)(keyed[i].second);
            // Two hooks report 0.7 and then 1.
            done(0.4f + 0.6f * static_cast<float>(i + 1) / static_cast<float>(keyed.size()));
        }
        // Also reports the end when no key had a hook.
        done(1);
    };
}

// Splits loading in two: the outer function reads and parses the scene file, and the builder it
// returns fills a scene from that document. Templates and prefabs are read in the second step, so
// their faults appear there.
ScenePreparer makeScenePreparer(AssetStore& assets) {
    return [&assets](const BuildEntry& entry) -> SceneBuilder {
        // Reading the file first catches a missing or broken scene before the old one goes.
        auto parsed = std::make_shared<json>(assets.readJson(entry.path));
        // The path is copied because the entry may be gone when the builder runs. The document is
        // shared, so copies of the builder use the same one, and it is read without being changed.
        return [&assets, path = entry.path, parsed](Scene& s) {
            readSceneJson(assets, s, *parsed, path);
            // What a background load read ahead and the scene did not ask for is not kept.
            assets.dropPrefetched();
        };
    };
}

} // namespace vexa
