// Every kind of designer field, read from scene files.
#include <cmath>

#include "platform/assets/asset_test_fixture.h"

using namespace vexa;
using namespace vexa::test;

namespace {

// Scenes are loaded from files or from JSON text, and the fields of the Probe and Keeper
// components they build are compared with expected values. The first test covers many kinds of
// field at once, the second checks which pointers are shared, the third runs a table of other
// spellings, and the last follows Ref fields through a copy and a destroy. Rotated vectors go
// through expectNear, which allows 1e-4 per axis because a rotation worked out in floats seldom
// lands on exact numbers.
void expectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

using FieldReads = AssetsTest;

} // namespace

TEST_F(FieldReads, EveryKindFromOneFile) {
    load("scenes/fields.json");
    const Probe& p = component<Probe>("Car");
    EXPECT_TRUE(p.flag);
    EXPECT_EQ(p.count, -42);
    // -128 is the lowest value of a signed byte and 255 below the highest of an unsigned one, so a
    // range check that is off by one fails here.
    EXPECT_EQ(p.small, -128);
    EXPECT_EQ(p.level, 255);
    EXPECT_FLOAT_EQ(p.speed, 12.5f);
    EXPECT_EQ(p.label, "fast");
    EXPECT_EQ(p.size, Vector2(1, 2));
    EXPECT_EQ(p.offset, Vector3(1, 2, 3));
    EXPECT_EQ(p.plane, Vector4(1, 2, 3, 4));
    expectNear(p.turn * Vector3::forward(), Vector3::right());  // yaw 90 turns forward to right
    EXPECT_FLOAT_EQ(p.tint.r, 1);
    // Channels count in steps of 1/255, so 128 gives about 0.502 and not 0.5.
    EXPECT_FLOAT_EQ(p.tint.g, 128 / 255.0f);
    EXPECT_FLOAT_EQ(p.tint.b, 0);
    EXPECT_FLOAT_EQ(p.tint.a, 64 / 255.0f);
    // Stops the test if the list is short, since keys[1] below would then read past its end.
    ASSERT_EQ(p.curve.keys.size(), 2u);
    EXPECT_FLOAT_EQ(p.curve.keys[1].value, 2);
    EXPECT_FLOAT_EQ(p.curve.keys[1].inTangent, 0.5f);
    EXPECT_FLOAT_EQ(p.curve.keys[1].outTangent, 0.25f);
    EXPECT_FLOAT_EQ(p.curve.evaluate(1), 2);
    // The parentheses around the vector keep the commas in its braces from splitting the macro's
    // arguments.
    EXPECT_EQ(p.laps, (std::vector<int>{3, 5, 7}));
    EXPECT_EQ(p.lights, (std::vector<bool>{true, false, true}));
    ASSERT_EQ(p.points.size(), 2u);
    EXPECT_EQ(p.points[1], Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(p.gear.ratio, 3.5f);
    EXPECT_EQ(p.gear.teeth, 20);
    EXPECT_EQ(p.gear.steps, (std::vector<float>{1, 2}));
    ASSERT_EQ(p.gears.size(), 2u);
    EXPECT_FLOAT_EQ(p.gears[0].ratio, 2);
    EXPECT_EQ(p.gears[0].teeth, 10);  // unnamed fields keep their defaults
    EXPECT_EQ(p.gears[1].teeth, 30);

    GameObject& finish = object("Track/Finish");
    // References are compared by address, so a different object with the same name would not pass.
    EXPECT_EQ(p.target, &finish);
    EXPECT_EQ(p.anchor, &object("Track").transform());
    EXPECT_EQ(p.peer, finish.getComponent<Probe>());
    // The list keeps its order and may hold the object that owns the component, here Car.
    EXPECT_EQ(p.targets, (std::vector<GameObject*>{&object("Track"), &finish, &object("Car")}));

    ASSERT_NE(p.table, nullptr);
    EXPECT_EQ(p.table->title, "Tarmac");
    EXPECT_EQ(p.table->grip, (std::vector<float>{1, 0.8f, 0.5f}));
    EXPECT_EQ(p.table->assetName, "data/grip.json");
    ASSERT_NE(p.spawn, nullptr);
    ASSERT_NE(p.spawn->root, nullptr);
    EXPECT_EQ(p.spawn->root->name, "Crate");
}

// Pointer equality is the point here: a second load of the same file must hand back the object
// already made, not an equal one.
TEST_F(FieldReads, DataAssetsAndPrefabsAreSharedByFile) {
    load("scenes/fields.json");
    const Probe& car = component<Probe>("Car");
    const Probe& finish = component<Probe>("Track/Finish");
    EXPECT_EQ(car.table, finish.table);
    EXPECT_EQ(car.table, store.loadAsset<GripTable>("data/grip.json"));
    // The path is normalised before the lookup, so a leading ./ and a doubled slash still reach
    // the same asset.
    EXPECT_EQ(car.table, store.loadAsset<GripTable>("./data//grip.json"));
    EXPECT_EQ(car.spawn, store.loadPrefab("prefabs/crate.json"));
    // The prefab's own objects stay dormant: not found, never woken.
    EXPECT_EQ(engine.find("Crate"), nullptr);
    EXPECT_EQ(car.spawn->root->getComponentInChildren<Watcher>(true)->awakes, 0);
    // A prefab's references point into the prefab itself.
    const Probe* crate = car.spawn->root->getComponent<Probe>();
    ASSERT_NE(crate, nullptr);
    // The target is the first child of the stored prefab, not the child of some instance in the
    // scene.
    EXPECT_EQ(crate->target, &car.spawn->root->transform().child(0)->gameObject());
    EXPECT_EQ(crate->table, car.table);
}

// The other accepted spellings of each kind, one component per case.
TEST_F(FieldReads, AlternativeForms) {
    // The fields text is spliced into a Probe's JSON right after its type and a comma, so it must
    // be one or more bare members without outer braces.
    struct Case {
        const char* fields;
        std::function<void(const Probe&)> check;
    };
    // The number of elements picks the meaning. Four numbers for turn are a quaternion, normalised
    // on reading, so [0, 0, 0, 2] becomes the identity, while three are angles in degrees. A
    // colour of three numbers gets alpha 1.
    const Case cases[] = {
        {R"("turn": [0, 0, 0, 2])", [](const Probe& p) { EXPECT_EQ(p.turn, Quaternion::identity()); }},
        {R"("turn": {"x": 0, "y": 0.7071068, "z": 0, "w": 0.7071068})",
         [](const Probe& p) { expectNear(p.turn * Vector3::forward(), Vector3::right()); }},
        {R"("turn": [90, 0, 0])", [](const Probe& p) { expectNear(p.turn * Vector3::forward(), Vector3::down()); }},
        {R"("tint": "#0f0")", [](const Probe& p) { EXPECT_EQ(p.tint, Color::green()); }},
        {R"("tint": [0.5, 0.25, 1])", [](const Probe& p) { EXPECT_EQ(p.tint, Color(0.5f, 0.25f, 1, 1)); }},
        {R"("tint": [1, 0, 0, 0.5])", [](const Probe& p) { EXPECT_EQ(p.tint, Color(1, 0, 0, 0.5f)); }},
        {R"("size": {"x": 3, "y": -4})", [](const Probe& p) { EXPECT_EQ(p.size, Vector2(3, -4)); }},
        {R"("curve": {"keys": [{"time": 2, "value": 1}, {"time": 0, "value": 3, "outTangent": -1}]})",
         [](const Probe& p) {
             // The text lists time 2 before time 0, so both the order and the tangent that travels
             // with its key are checked.
             ASSERT_EQ(p.curve.keys.size(), 2u);
             EXPECT_FLOAT_EQ(p.curve.keys[0].time, 0);  // sorted by time
             EXPECT_FLOAT_EQ(p.curve.keys[0].outTangent, -1);
             // Time 5 lies past the last key at time 2, and the curve holds that key's value, 1.
             EXPECT_FLOAT_EQ(p.curve.evaluate(5), 1);
         }},
        {R"("curve": [])", [](const Probe& p) { EXPECT_TRUE(p.curve.keys.empty()); }},
        {R"("speed": 3)", [](const Probe& p) { EXPECT_FLOAT_EQ(p.speed, 3); }},
        {R"("count": 2147483647, "small": 127, "level": 0)",
         [](const Probe& p) {
             // 2147483647 is the largest 32-bit signed integer.
             EXPECT_EQ(p.count, 2147483647);
             EXPECT_EQ(p.small, 127);
             EXPECT_EQ(p.level, 0);
         }},
        {R"("target": null, "table": null, "spawn": null, "peer": null, "anchor": null)",
         [](const Probe& p) {
             EXPECT_EQ(p.target, nullptr);
             EXPECT_EQ(p.table, nullptr);
             EXPECT_EQ(p.spawn, nullptr);
         }},
        {R"("laps": [], "gears": [])",
         [](const Probe& p) {
             EXPECT_TRUE(p.laps.empty());
             EXPECT_TRUE(p.gears.empty());
         }},
        {R"("targets": ["Other/Deep", "Deep", "Thing"])",
         [](const Probe& p) {
             // Both spellings must lead to the one object Deep, and Thing is the object carrying
             // this very component.
             ASSERT_EQ(p.targets.size(), 3u);
             EXPECT_EQ(p.targets[0], p.targets[1]);  // a bare name finds a deeper object too
             EXPECT_EQ(p.targets[0]->name, "Deep");
             EXPECT_EQ(p.targets[2]->name, "Thing");
         }},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        // This is the name the text is loaded under, Thing0, Thing1 and so on. The object inside
        // is called plain Thing in each case.
        const std::string name = "Thing" + std::to_string(i++);
        loadText(R"({"objects": [{"name": "Thing", "components": [{"type": "Probe", )" + std::string(c.fields) +
                     R"(}]}, {"name": "Other", "children": [{"name": "Deep"}]}]})",
                 name);
        const auto roots = scene().rootObjects();
        // Each text adds two roots, Thing and then Other, so the last but one is the object with
        // the Probe.
        c.check(*roots[roots.size() - 2]->getComponent<Probe>());
        // Destroying the roots and running a frame clears the scene, so a bare name such as Deep
        // in a later case cannot meet an object left from an earlier one.
        for (GameObject* r : roots) engine.destroy(*r);
        engine.runFrames(1);
    }
}

// References kept as Ref<T> read from the same paths, follow a copy to its own objects and read
// as null once their targets are freed.
TEST_F(FieldReads, SafeReferencesFromFilesCopiesAndFreedTargets) {
    // Car names Track although Track comes later in the text, so references can be resolved only
    // once the objects exist. The same path "Track" gives a Transform for anchor and a Probe for
    // peer, as the field's type decides.
    loadText(R"({"objects": [
        {"name": "Car", "components": [{"type": "Keeper", "target": "Car/Wheel", "anchor": "Track",
                                         "peer": "Track", "targets": ["Track", "Wheel", null]}],
         "children": [{"name": "Wheel"}]},
        {"name": "Track", "components": [{"type": "Probe"}]}]})");
    const Keeper& k = component<Keeper>("Car");
    GameObject& track = object("Track");
    EXPECT_EQ(k.target.get(), &object("Car/Wheel"));
    EXPECT_EQ(k.anchor.get(), &track.transform());
    EXPECT_EQ(k.peer.get(), track.getComponent<Probe>());
    ASSERT_EQ(k.targets.size(), 3u);
    EXPECT_EQ(k.targets[1].get(), &object("Car/Wheel"));
    EXPECT_EQ(k.targets[2].get(), nullptr);
    // Writing the field turns the reference back into the full path from the root.
    EXPECT_EQ(fieldsOf<Keeper>().find("target")->write(k), "Car/Wheel");

    const Keeper& copy = *instantiate(object("Car")).getComponent<Keeper>();
    EXPECT_EQ(copy.target.get(), &copy.gameObject().transform().child(0)->gameObject()) << "its own wheel";
    EXPECT_EQ(copy.peer.get(), k.peer.get()) << "outside the copy: the same target";

    // The frame after destroy lets the removal finish. From then on the track variable must not be
    // used, so only the Ref fields are asked.
    engine.destroy(track);
    engine.runFrames(1);
    for (const Keeper* kept : {&k, &copy}) {
        EXPECT_EQ(kept->anchor.get(), nullptr);
        EXPECT_EQ(kept->peer.get(), nullptr);
        EXPECT_EQ(kept->targets[0].get(), nullptr);
        // The wheels were not destroyed, so these references must survive while their neighbours
        // turn null.
        EXPECT_NE(kept->target.get(), nullptr);
    }
}
