// Scene files: objects, hierarchy, activity, templates, overrides and prefab instances.
#include "platform/assets/asset_test_fixture.h"

using namespace vexa;
using namespace vexa::test;

namespace {

// Whole scene files are loaded and the resulting object tree is checked: names, poses and
// activity, templates and overrides, prefab instances, and components attached to generated
// objects. The fixture first installs a layer resolver, as a file may give a layer by name, and
// load then builds the objects, sets fields and references, and wakes the active ones. Several
// tests look before and after runFrames, because awake belongs to loading while start and update
// belong to frames. Failed loads must leave no objects behind.
class SceneFiles : public AssetsTest {
protected:
    SceneFiles() {
        // Car is the one name known here, as layer 9. Other names give -1.
        store.setLayerResolver([](std::string_view name) { return name == "Car" ? 9 : -1; });
    }
    // Keeps the scene's own order, so comparing the result checks the order of the roots as well
    // as their names.
    std::vector<std::string> rootNames() {
        std::vector<std::string> out;
        for (GameObject* r : scene().rootObjects()) out.push_back(r->name);
        return out;
    }
};

} // namespace

TEST_F(SceneFiles, ObjectsChildrenTagsLayersAndPose) {
    load("scenes/hierarchy.json");
    EXPECT_EQ(rootNames(), (std::vector<std::string>{"Root", "Sleeper"}));
    GameObject& root = object("Root");
    GameObject& child = object("Root/Child");
    EXPECT_EQ(root.tag, "Player");
    EXPECT_EQ(root.layer(), 8);
    EXPECT_EQ(child.tag, "Wheel");
    EXPECT_EQ(child.layer(), 9);  // by name through the resolver
    EXPECT_EQ(object("Root/Child/Grandchild").tag, "Untagged");
    EXPECT_EQ(child.transform().parent(), &root.transform());
    EXPECT_EQ(root.transform().localScale(), Vector3(2, 2, 2));
    // The y of 4 is the root's own 2 plus the child's 1 scaled by 2.
    const Vector3 p = child.transform().position();  // (0,1,0) scaled by 2, yaw does not move it
    EXPECT_NEAR(p.x, 1, 1e-4f);
    EXPECT_NEAR(p.y, 4, 1e-4f);
    EXPECT_NEAR(p.z, 3, 1e-4f);
    EXPECT_EQ(engine.findWithTag("Wheel"), &child);
}

TEST_F(SceneFiles, EnabledFlagsAndSleepingObjects) {
    load("scenes/hierarchy.json");
    // The two components come in a fixed order, the enabled one first, and the checks below rely
    // on the index.
    const auto watchers = object("Root").getComponents<Watcher>();
    ASSERT_EQ(watchers.size(), 2u);
    EXPECT_TRUE(watchers[0]->enabled());
    EXPECT_FALSE(watchers[1]->enabled());
    Watcher& sleeper = component<Watcher>("Sleeper");
    Watcher& dreamer = component<Watcher>("Sleeper/Dreamer");
    EXPECT_FALSE(object("Sleeper").activeSelf());
    // The dreamer is switched on itself and sleeps only because its parent is off.
    EXPECT_TRUE(object("Sleeper/Dreamer").activeSelf());
    EXPECT_FALSE(object("Sleeper/Dreamer").activeInHierarchy());
    // A search by name passes over inactive objects, while the fixture's object() still reaches
    // this one by path.
    EXPECT_EQ(engine.find("Sleeper"), nullptr);

    engine.runFrames(2);
    EXPECT_EQ(watchers[0]->awakes, 1);
    EXPECT_EQ(watchers[0]->starts, 1);
    EXPECT_EQ(watchers[0]->updates, 2);
    EXPECT_FALSE(watchers[0]->updatedBeforeStart);
    EXPECT_EQ(watchers[1]->starts, 0);  // disabled: no start, no frames
    EXPECT_EQ(watchers[1]->updates, 0);
    EXPECT_EQ(sleeper.awakes, 0);  // inactive: asleep
    EXPECT_EQ(dreamer.awakes, 0);

    // Switching on the parent wakes parent and child at once, but their start waits for the next
    // frame.
    object("Sleeper").setActive(true);
    EXPECT_EQ(sleeper.awakes, 1);
    EXPECT_EQ(dreamer.awakes, 1);
    EXPECT_EQ(sleeper.starts, 0);
    // A component that was disabled from the beginning gets its start in the first frame after it
    // is enabled.
    watchers[1]->setEnabled(true);
    engine.runFrames(1);
    EXPECT_EQ(sleeper.starts, 1);
    EXPECT_EQ(dreamer.updates, 1);
    EXPECT_EQ(watchers[1]->starts, 1);
    EXPECT_FALSE(dreamer.updatedBeforeStart);
}

TEST_F(SceneFiles, TemplateChainsAndSetOverrides) {
    // The loaded file builds on templates, which build on others, so values from several files
    // meet in one scene.
    load("scenes/race_track.json");
    // Template objects first, in chain order.
    EXPECT_EQ(rootNames(), (std::vector<std::string>{"Manager", "Camera", "Sun", "Finish"}));
    Probe& manager = component<Probe>("Manager");
    EXPECT_EQ(manager.count, 7);  // the last file's set wins
    EXPECT_EQ(manager.label, "Track 7");
    EXPECT_EQ(manager.laps, (std::vector<int>{3}));  // untouched fields keep the template's value
    EXPECT_EQ(manager.target, &object("Finish"));  // references across files of the chain
    // The list keeps the order in which it was written, which differs from the order of the roots.
    EXPECT_EQ(manager.targets, (std::vector<GameObject*>{&object("Finish"), &object("Sun"), &object("Camera")}));
    Probe& camera = component<Probe>("Camera");
    EXPECT_EQ(camera.label, "from base");
    EXPECT_FLOAT_EQ(camera.speed, 10);
    EXPECT_FALSE(camera.enabled());
}

TEST_F(SceneFiles, PrefabInstancesWithOverrides) {
    load("scenes/prefab_instances.json");
    EXPECT_EQ(rootNames(), (std::vector<std::string>{"Crate A", "Crate B", "Shelf"}));
    GameObject& a = object("Crate A");
    GameObject& b = object("Crate B");
    GameObject& stored = object("Shelf/Crate");  // an instance keeps the prefab's name unless renamed
    EXPECT_EQ(a.tag, "Box");
    EXPECT_EQ(a.layer(), 4);
    EXPECT_EQ(stored.tag, "Stored");
    EXPECT_EQ(a.transform().position(), Vector3(5, 0, 0));

    // References inside an instance point into that instance.
    for (GameObject* crate : {&a, &b, &stored}) {
        SCOPED_TRACE(crate->name);
        GameObject& lid = crate->transform().find("Lid")->gameObject();
        const Probe& p = *crate->getComponent<Probe>();
        // If references were copied as they stand, the three crates would share the prefab's lid
        // instead of having their own.
        EXPECT_EQ(p.target, &lid);
        EXPECT_EQ(p.peer, lid.getComponent<Probe>());
        EXPECT_EQ(p.table, store.loadAsset<GripTable>("data/grip.json"));
        EXPECT_EQ(lid.getComponent<Watcher>()->awakes, 1);
    }
    // The lid refers up to its crate, and the name seen in awake is already Crate A, so the
    // renaming is done before awake runs.
    EXPECT_EQ(component<Watcher>("Crate A/Lid").target, &a);
    EXPECT_EQ(component<Watcher>("Crate A/Lid").targetAtAwake, "Crate A");

    // Overrides touch only their own instance.
    EXPECT_FLOAT_EQ(component<Probe>("Crate B/Lid").speed, 9);
    EXPECT_EQ(component<Probe>("Crate B").label, "heavy");
    // An override may also redirect a reference, here from the crate to the lid itself.
    EXPECT_EQ(component<Watcher>("Crate B/Lid").target, &object("Crate B/Lid"));
    EXPECT_FLOAT_EQ(component<Probe>("Crate A/Lid").speed, 2);
    EXPECT_EQ(component<Probe>("Crate A").label, "crate");
    auto prefab = store.loadPrefab("prefabs/crate.json");
    // The prefab is shared by the instances, so an override written into it would change the other
    // crates as well.
    EXPECT_EQ(prefab->root->getComponent<Probe>()->label, "crate");
    EXPECT_FLOAT_EQ(prefab->root->transform().child(0)->gameObject().getComponent<Probe>()->speed, 2);
    EXPECT_EQ(prefab->root->transform().child(0)->gameObject().getComponent<Watcher>()->awakes, 0);
}

TEST_F(SceneFiles, AwakeRunsWhenTheWholeFileIsBuilt) {
    // If awake ran as each object was made, Early would see neither the later object nor the
    // fields of its peer.
    load("scenes/awake_refs.json");
    const Watcher& w = component<Watcher>("Early");
    EXPECT_EQ(w.awakes, 1);
    EXPECT_EQ(w.targetAtAwake, "Inner");    // a later object, already named
    EXPECT_FLOAT_EQ(w.peerSpeedAtAwake, 4);  // and its fields already set
}

TEST_F(SceneFiles, ObjectsOfAFailedFileDoNotStay) {
    load("scenes/awake_refs.json");
    // The first file is already in the scene, so this also shows that clearing up after a failure
    // spares older objects.
    EXPECT_THROW(load("errors/dangling.json"), DataFileError);
    EXPECT_EQ(rootNames(), (std::vector<std::string>{"Early", "Late"}));
    engine.runFrames(1);
    // Children are counted here too: the two roots and one object below them.
    EXPECT_EQ(scene().objects().size(), 3u);
}

namespace {

// Stands in for the track builder: awake objects, as a built track's are.
class AttachedComponents : public SceneFiles {
protected:
    AttachedComponents() {
        // The store calls this during a load that asks for a track, and it must create the objects
        // in the scene it is given. It captures the fixture, so it may be called only while the
        // fixture lives.
        store.addSceneGenerator("track", [this](Scene& s, const std::string&, const std::set<std::string>&) {
            GameObject& track = engine.createObject("Track", s);
            for (const char* name : {"Line", "Zone_1", "Zone_2"}) {
                GameObject& o = engine.createObject(name, s);
                // The first letter decides, so Line gets Start and both zones get Zone.
                o.tag = name[0] == 'Z' ? "Zone" : "Start";
                o.transform().setParent(&track.transform(), false);
            }
        });
    }
};

} // namespace

TEST_F(AttachedComponents, TrackObjectsGetComponentsThatWakeWithTheirFieldsSet) {
    load("scenes/attach_track.json");
    GameObject& line = object("Track/Line");
    EXPECT_TRUE(line.activeSelf());
    Probe& probe = component<Probe>("Track/Line");
    EXPECT_FLOAT_EQ(probe.speed, 4);
    EXPECT_EQ(probe.count, 7);  // "set" reaches attached components
    EXPECT_EQ(probe.target, &object("Manager"));
    EXPECT_EQ(probe.table, store.loadAsset<GripTable>("data/grip.json"));
    const Watcher& onLine = component<Watcher>("Track/Line");
    // The line was already awake when its components were added, yet awake still had to wait for
    // their fields. Run at once, it would not have seen the speed of 4 checked next.
    EXPECT_EQ(onLine.awakes, 1);
    EXPECT_FLOAT_EQ(onLine.peerSpeedAtAwake, 4);
    const Watcher& manager = component<Watcher>("Manager");
    EXPECT_EQ(manager.peer, &probe);  // the file's own objects may name attached components
    EXPECT_FLOAT_EQ(manager.peerSpeedAtAwake, 4);
    for (const char* zone : {"Track/Zone_1", "Track/Zone_2"}) {
        SCOPED_TRACE(zone);
        EXPECT_EQ(component<Probe>(zone).label, "zone");  // every object of the tag, from the template
        // Exactly one Probe each: neither zone is passed over or given the component twice.
        EXPECT_EQ(object(zone).getComponents<Probe>().size(), 1u);
    }
    engine.runFrames(1);
    EXPECT_EQ(onLine.starts, 1);
}

TEST_F(AttachedComponents, FaultsNameThePlaceAndLeaveNoObjects) {
    struct Case {
        const char* file;
        const char* place;
        const char* expected;
    };
    // One case names an object that does not exist, the other has a bad value. The second place
    // reads as the object's name, the index in its component list and the field.
    const Case cases[] = {
        {"errors/attach_missing.json", "/attach/Nowhere", "no object 'Nowhere'"},
        {"errors/attach_bad_field.json", "/attach/Line/0/speed", "a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const DataFileError e = errorFrom([&] { load(c.file); });
        EXPECT_EQ(e.file(), c.file);
        EXPECT_EQ(e.place(), c.place);
        EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.expected();
        // After the frame the scene must be quite empty, which includes the objects the generator
        // made before the fault was found.
        engine.runFrames(1);
        EXPECT_TRUE(scene().objects().empty());
    }
}
