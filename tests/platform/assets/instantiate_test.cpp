// Instantiating copies a whole object tree with its components and field values.
#include "platform/assets/asset_test_fixture.h"

using namespace vexa;
using namespace vexa::test;

namespace {

// Car (Probe, Watcher) -> Wheel (Probe, disabled Watcher) -> Nut (inactive); Outside stays apart.
class Instantiating : public AssetsTest {
protected:
    // Gives each test a fresh tree whose references point down to a child, up to the parent, at
    // the object itself and out of the tree, so that each direction can be checked after a copy.
    // The objects already exist here, because the member initialisers below run before this body.
    Instantiating() {
        car.tag = "Player";
        car.setLayer(3);
        car.transform().setLocalPosition({1, 2, 3});
        wheel.transform().setParent(&car.transform(), false);
        // Set after the parenting, so the 2 along z is measured from the car.
        wheel.transform().setLocalPosition({0, 0, 2});
        nut.transform().setParent(&wheel.transform(), false);
        nut.setActive(false);

        Probe& p = car.addComponent<Probe>();
        p.speed = 42;
        p.label = "red";
        p.laps = {1, 2};
        p.gear.teeth = 12;
        p.tint = Color::red();
        p.curve = AnimationCurve::linear(0, 0, 1, 5);
        p.target = &wheel;
        p.anchor = &nut.transform();
        // Mixes a child, an outsider and the root itself in one list, so a copy has to decide
        // element by element.
        p.targets = {&wheel, &outside, &car};
        p.table = store.loadAsset<GripTable>("data/grip.json");
        p.spawn = store.loadPrefab("prefabs/crate.json");
        car.addComponent<Watcher>().target = &outside;
        Probe& wp = wheel.addComponent<Probe>();
        wp.peer = &p;
        outsideProbe = &outside.addComponent<Probe>();
        wp.gears = {Gear{}, Gear{}};
        // Has to follow the addComponent call on Outside above, which fills outsideProbe.
        p.peer = outsideProbe;
        wheel.addComponent<Watcher>().setEnabled(false);
        // Runs the originals for a frame first, so tests copy components that have already been in
        // use.
        engine.runFrames(1);
    }

    // The engine comes from the base fixture and is ready before these initialisers run. The
    // members are only references and do not own the objects.
    GameObject& car = engine.createObject("Car");
    GameObject& wheel = engine.createObject("Wheel");
    GameObject& nut = engine.createObject("Nut");
    GameObject& outside = engine.createObject("Outside");
    Probe* outsideProbe = nullptr;
};

} // namespace

// Checks plain values first, then references, and finally that the source has not changed.
TEST_F(Instantiating, CopiesTheTreeWithFieldValues) {
    GameObject& copy = instantiate(car);
    EXPECT_EQ(copy.name, "Car (Clone)");
    EXPECT_EQ(copy.tag, "Player");
    EXPECT_EQ(copy.layer(), 3);
    EXPECT_EQ(copy.transform().localPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(&copy.scene(), &scene());
    // Checked with ASSERT because child(0) is dereferenced on the next line.
    ASSERT_EQ(copy.transform().childCount(), 1);
    GameObject& copyWheel = copy.transform().child(0)->gameObject();
    EXPECT_EQ(copyWheel.name, "Wheel");  // only the root is renamed
    EXPECT_EQ(copyWheel.transform().localPosition(), Vector3(0, 0, 2));
    ASSERT_EQ(copyWheel.transform().childCount(), 1);
    GameObject& copyNut = copyWheel.transform().child(0)->gameObject();
    EXPECT_EQ(copyNut.name, "Nut");
    // The object's own active flag is copied, and an inactive child is not skipped.
    EXPECT_FALSE(copyNut.activeSelf());

    const Probe& p = *copy.getComponent<Probe>();
    EXPECT_NE(&p, car.getComponent<Probe>());
    EXPECT_FLOAT_EQ(p.speed, 42);
    EXPECT_EQ(p.label, "red");
    EXPECT_EQ(p.laps, (std::vector<int>{1, 2}));
    EXPECT_EQ(p.gear.teeth, 12);
    EXPECT_EQ(p.tint, Color::red());
    // The source curve runs from value 0 at time 0 to value 5 at time 1.
    EXPECT_FLOAT_EQ(p.curve.evaluate(1), 5);
    EXPECT_EQ(copyWheel.getComponent<Probe>()->gears.size(), 2u);
    // The enabled flag belongs to each component: the wheel's Watcher was switched off before the
    // copy, the car's was not.
    EXPECT_FALSE(copyWheel.getComponent<Watcher>()->enabled());
    EXPECT_TRUE(copy.getComponent<Watcher>()->enabled());

    // Inside the tree references move to the copies; outside ones stay.
    EXPECT_EQ(p.target, &copyWheel);
    EXPECT_EQ(p.anchor, &copyNut.transform());
    // The source list was wheel, outside, car. The first and last are swapped for their copies and
    // the middle one stays.
    EXPECT_EQ(p.targets, (std::vector<GameObject*>{&copyWheel, &outside, &copy}));
    EXPECT_EQ(p.peer, outsideProbe);
    // A reference from child up to parent is moved too, so the mapping must know the whole tree
    // before fields are fixed.
    EXPECT_EQ(copyWheel.getComponent<Probe>()->peer, &p);
    EXPECT_EQ(copy.getComponent<Watcher>()->target, &outside);
    // Assets and prefabs are shared by pointer and not duplicated with the tree.
    EXPECT_EQ(p.table, car.getComponent<Probe>()->table);
    EXPECT_EQ(p.spawn, car.getComponent<Probe>()->spawn);

    // The original is untouched.
    EXPECT_EQ(car.name, "Car");
    EXPECT_EQ(car.getComponent<Probe>()->target, &wheel);
    EXPECT_EQ(car.transform().childCount(), 1);
}

TEST_F(Instantiating, AwakeAtOnceStartBeforeTheFirstFrame) {
    // The given position takes the place of the car's own (1, 2, 3).
    GameObject& copy = instantiate(car, Vector3(10, 0, 0), Quaternion::euler(0, 90, 0));
    EXPECT_EQ(copy.transform().position(), Vector3(10, 0, 0));
    Watcher& w = *copy.getComponent<Watcher>();
    EXPECT_EQ(w.awakes, 1);
    // The target was already in place when awake ran, so fields are filled in before it.
    EXPECT_EQ(w.targetAtAwake, "Outside");
    EXPECT_EQ(w.starts, 0);
    Watcher& disabled = *copy.transform().child(0)->gameObject().getComponent<Watcher>();
    // One frame is enough for both the start and the first update, in that order.
    engine.runFrames(1);
    EXPECT_EQ(w.starts, 1);
    EXPECT_EQ(w.updates, 1);
    EXPECT_FALSE(w.updatedBeforeStart);
    EXPECT_EQ(disabled.starts, 0);
}

TEST_F(Instantiating, UnderAParentInsideItsOwnTree) {
    // The new parent is part of the tree being copied. If the copy were attached before the walk
    // over the source ended, the walk would meet the copy itself.
    GameObject& copy = instantiate(car, &wheel.transform());
    EXPECT_EQ(copy.transform().parent(), &wheel.transform());
    EXPECT_EQ(wheel.transform().childCount(), 2);  // Nut and the copy
    ASSERT_EQ(copy.transform().childCount(), 1);
    EXPECT_EQ(copy.transform().child(0)->childCount(), 1);  // the copy has its own wheel and nut only
    EXPECT_EQ(copy.getComponent<Watcher>()->awakes, 1);
}

TEST_F(Instantiating, UnderAnInactiveParentStaysAsleep) {
    // Nut was switched off in the fixture, so the copy lands under a sleeping parent and its awake
    // is put off.
    GameObject& copy = instantiate(car, &nut.transform());
    EXPECT_FALSE(copy.activeInHierarchy());
    EXPECT_EQ(copy.getComponent<Watcher>()->awakes, 0);
    // Waking the parent runs the delayed awake within this call, with no frame in between.
    nut.setActive(true);
    EXPECT_EQ(copy.getComponent<Watcher>()->awakes, 1);
}

TEST_F(Instantiating, PrefabsFromFiles) {
    auto prefab = store.loadPrefab("prefabs/crate.json");
    GameObject& a = instantiate(*prefab);
    GameObject& b = instantiate(*prefab, Vector3(0, 5, 0), Quaternion::identity(), &outside.transform());
    EXPECT_EQ(a.name, "Crate (Clone)");
    EXPECT_EQ(&a.scene(), &scene());
    // Both instances carry this name, and the search returns the one made first.
    EXPECT_EQ(engine.find("Crate (Clone)"), &a);
    EXPECT_EQ(b.transform().parent(), &outside.transform());
    EXPECT_EQ(b.transform().position(), Vector3(0, 5, 0));
    // Each instance must point at its own child. A shared target would show up as one of these two
    // failing.
    EXPECT_EQ(a.getComponent<Probe>()->target, &a.transform().child(0)->gameObject());
    EXPECT_EQ(b.getComponent<Probe>()->target, &b.transform().child(0)->gameObject());
    EXPECT_EQ(a.transform().child(0)->gameObject().getComponent<Watcher>()->awakes, 1);
    EXPECT_EQ(engine.find("Crate"), nullptr);  // the prefab itself stays dormant
}

TEST_F(Instantiating, FromInsideAnotherComponentsStart) {
    load("scenes/spawner.json");
    Spawner& s = component<Spawner>("Spawner");
    // Loading does not run start, so nothing has been spawned yet.
    EXPECT_EQ(s.spawned, nullptr);
    engine.runFrames(1);
    ASSERT_NE(s.spawned, nullptr);
    EXPECT_EQ(s.spawned->name, "Crate (Clone)");
    EXPECT_EQ(s.spawnedAwakesAtOnce, 1);  // awake ran inside instantiate
    Watcher& w = *s.spawned->transform().child(0)->gameObject().getComponent<Watcher>();
    EXPECT_EQ(w.awakes, 1);
    EXPECT_EQ(w.starts, 1);   // started in the same frame as the spawner
    EXPECT_EQ(w.updates, 1);  // and ran that frame
    EXPECT_FALSE(w.updatedBeforeStart);
}
