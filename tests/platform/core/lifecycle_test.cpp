#include <gtest/gtest.h>

#include "test_components.h"

using namespace vexa;
using vexa::test::CallLog;
using vexa::test::Recorder;

namespace {

Recorder& addRecorder(GameObject& o, CallLog& log, std::string id) {
    return o.addComponent<Recorder>(&log, std::move(id));
}

// Creates another object from inside its own start.
class Spawner : public Component {
public:
    CallLog* out = nullptr;
    void start() override {
        out->add("spawner.start");
        GameObject& child = engine().createObject("Spawned");
        child.addComponent<Recorder>(out, "spawned");
    }
};

// Counts what the engine calls on it into tallies shared by a whole scene; optionally keeps a
// routine running, or starts one from its destroy callback.
struct Tallies {
    int starts = 0;
    int destroys = 0;
    int routineSteps = 0;
};

class Tally : public Component {
public:
    Tallies* out = nullptr;
    bool startInDestroy = false;
    void start() override { ++out->starts; }
    void onDestroy() override {
        ++out->destroys;
        if (startInDestroy) startRoutine("late", tick());
    }
    Routine tick() {
        for (;;) {
            ++out->routineSteps;
            co_await nextFrame();
        }
    }
};

// Looks for another object from its destroy callback.
class Seeker : public Component {
public:
    std::string target;
    bool* foundOut = nullptr;
    void onDestroy() override { *foundOut = engine().find(target) != nullptr; }
};

} // namespace

TEST(Lifecycle, CallbacksRunInFrameOrder) {
    CallLog log;  // outlives the engine, whose shutdown still reports
    Engine e;
    GameObject& o = e.createObject("A");
    addRecorder(o, log, "a");
    // Awake and enable run at once, before any frame.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"a.awake", "a.enable"}));
    e.setFixedFrameTime(0.02);
    e.runFrames(1);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"a.awake", "a.enable", "a.start", "a.fixed", "a.update", "a.late"}));
}

TEST(Lifecycle, ObjectCreatedDuringStartIsStartedInTheSameFrame) {
    CallLog log;
    Engine e;
    GameObject& holder = e.createObject("Spawner");
    holder.setActive(false);
    holder.addComponent<Spawner>().out = &log;
    holder.setActive(true);
    e.setFixedFrameTime(1.0 / 60);
    e.runFrames(1);
    const int spawnedStart = log.indexOf("spawned.start");
    const int spawnedUpdate = log.indexOf("spawned.update");
    ASSERT_GE(spawnedStart, 0);
    ASSERT_GE(spawnedUpdate, 0);
    EXPECT_LT(log.indexOf("spawned.awake"), spawnedStart);
    EXPECT_LT(spawnedStart, spawnedUpdate);
}

TEST(Lifecycle, DisabledComponentStartsWhenEnabledAndSkipsUpdates) {
    CallLog log;
    Engine e;
    GameObject& o = e.createObject("A");
    auto& r = addRecorder(o, log, "a");
    r.setEnabled(false);
    e.runFrames(2);
    EXPECT_FALSE(log.has("a.start"));
    EXPECT_EQ(r.updates, 0);
    r.setEnabled(true);
    e.runFrames(1);
    EXPECT_TRUE(log.has("a.start"));
    EXPECT_EQ(r.updates, 1);
}

TEST(Lifecycle, DestroyTakesEffectAtTheEndOfTheFrame) {
    CallLog log;
    Engine e;
    GameObject& parent = e.createObject("Parent");
    GameObject& child = e.createObject("Child");
    child.transform().setParent(&parent.transform());
    addRecorder(child, log, "c");
    e.runFrames(1);
    e.destroy(parent);
    // Still there and findable until the frame ends.
    EXPECT_EQ(e.find("Parent"), &parent);
    EXPECT_FALSE(log.has("c.destroy"));
    e.runFrames(1);
    EXPECT_EQ(e.find("Parent"), nullptr);
    EXPECT_EQ(e.find("Child"), nullptr);
    EXPECT_LT(log.indexOf("c.disable"), log.indexOf("c.destroy"));
    EXPECT_EQ(e.activeScene().objects().size(), 0u);
}

TEST(Lifecycle, DestroyingParentAndChildInOneFrameIsSafe) {
    Engine e;
    GameObject& parent = e.createObject("Parent");
    GameObject& child = e.createObject("Child");
    child.transform().setParent(&parent.transform());
    e.destroy(child);
    e.destroy(parent);
    e.runFrames(1);
    EXPECT_TRUE(e.activeScene().objects().empty());
}

// A large scene goes down whole in one pass: started and unstarted components, running
// routines, pending delayed destroys, and a parent that stays while half its children go.
TEST(Lifecycle, ALargeSceneTearsDownWhole) {
    constexpr int kRoots = 20000;
    Tallies t;
    Engine e;
    e.log().setEcho(false);
    auto tally = [&](GameObject& o) -> Tally& {
        Tally& c = o.addComponent<Tally>();
        c.out = &t;
        return c;
    };
    auto tree = [&](int i) -> GameObject& {
        GameObject& root = e.createObject("Root_" + std::to_string(i));
        for (int k = 0; k < 2; ++k) {
            GameObject& child = e.createObject("Child");
            child.transform().setParent(&root.transform());
            tally(child);
        }
        return root;
    };
    for (int i = 0; i < kRoots / 2; ++i) tree(i);
    GameObject& keeper = e.createObject("Keeper");
    std::vector<GameObject*> kids;
    for (int i = 0; i < 5000; ++i) {
        kids.push_back(&e.createObject("Kid_" + std::to_string(i)));
        kids.back()->transform().setParent(&keeper.transform());
        tally(*kids.back());
    }
    Tally& looping = tally(e.createObject("Looping"));
    looping.startRoutine("tick", looping.tick());
    e.runFrames(1);
    ASSERT_EQ(t.starts, kRoots + 5000 + 1);
    ASSERT_EQ(e.routines().runningCount(), 1u);

    // Every other kid goes in one batch; the others keep their places under the keeper.
    for (size_t i = 0; i < kids.size(); i += 2) e.destroy(*kids[i]);
    e.runFrames(1);
    ASSERT_EQ(keeper.transform().children().size(), 2500u);
    for (size_t i = 0; i < 2500; ++i)
        EXPECT_EQ(&keeper.transform().children()[i]->gameObject(), kids[2 * i + 1]) << "kid " << 2 * i + 1;
    EXPECT_EQ(t.destroys, 2500);

    // The second half never starts: the scene goes down before its first frame.
    for (int i = kRoots / 2; i < kRoots; ++i) {
        GameObject& root = tree(i);
        if (i % 3 == 0) e.destroy(root, 5.0f);
    }
    tally(e.createObject("Dying")).startInDestroy = true;
    const int startsBefore = t.starts;
    e.replaceActiveScene("Next", 1);
    EXPECT_EQ(t.destroys, 2 * kRoots + 5000 + 2);
    EXPECT_TRUE(e.activeScene().objects().empty());
    EXPECT_EQ(e.routines().runningCount(), 0u) << "a routine outlived its component";
    const int steps = t.routineSteps;
    e.runFrames(400);  // past the delayed destroys of objects already gone
    EXPECT_EQ(t.starts, startsBefore);
    EXPECT_EQ(t.routineSteps, steps);
}

// Trees destroyed in one batch go one after another, as before: a later tree's callbacks no
// longer find an earlier one, while an object's own callbacks still find itself.
TEST(Lifecycle, TreesOfOneBatchGoInTurn) {
    Engine e;
    bool firstFindsItself = false;
    bool secondFindsFirst = true;
    GameObject& a = e.createObject("A");
    Seeker& sa = a.addComponent<Seeker>();
    sa.target = "A";
    sa.foundOut = &firstFindsItself;
    GameObject& b = e.createObject("B");
    Seeker& sb = b.addComponent<Seeker>();
    sb.target = "A";
    sb.foundOut = &secondFindsFirst;
    e.runFrames(1);
    e.destroy(a);
    e.destroy(b);
    e.runFrames(1);
    EXPECT_TRUE(firstFindsItself);
    EXPECT_FALSE(secondFindsFirst);
    EXPECT_TRUE(e.activeScene().objects().empty());
}

// Siblings under a parent that stays go in turn too: a later one's callbacks no longer find an
// earlier one by path, and the parent keeps the others in order.
TEST(Lifecycle, SiblingsOfOneBatchGoInTurnUnderAParentThatStays) {
    Engine e;
    GameObject& parent = e.createObject("Parent");
    bool laterFindsEarlier = true;
    bool findsItself = false;
    std::vector<GameObject*> kids;
    for (const char* name : {"A", "Stays", "B", "C"}) {
        kids.push_back(&e.createObject(name));
        kids.back()->transform().setParent(&parent.transform());
    }
    Seeker& a = kids[0]->addComponent<Seeker>();
    a.target = "Parent/A";
    a.foundOut = &findsItself;
    Seeker& b = kids[2]->addComponent<Seeker>();
    b.target = "Parent/A";
    b.foundOut = &laterFindsEarlier;
    e.runFrames(1);
    for (GameObject* k : {kids[3], kids[0], kids[2]}) e.destroy(*k);
    e.runFrames(1);
    EXPECT_TRUE(findsItself);
    EXPECT_FALSE(laterFindsEarlier);
    ASSERT_EQ(parent.transform().childCount(), 1);
    EXPECT_EQ(&parent.transform().child(0)->gameObject(), kids[1]);
}

TEST(Lifecycle, DeactivationIsImmediateAndFindSeesActiveOnly) {
    CallLog log;
    Engine e;
    GameObject& parent = e.createObject("Parent");
    parent.tag = "Car";
    GameObject& child = e.createObject("Child");
    child.tag = "Car";
    child.transform().setParent(&parent.transform());
    auto& r = addRecorder(child, log, "c");
    e.runFrames(1);
    ASSERT_EQ(e.findGameObjectsWithTag("Car").size(), 2u);

    parent.setActive(false);
    EXPECT_TRUE(log.has("c.disable"));
    EXPECT_TRUE(child.activeSelf());
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_EQ(e.find("Parent"), nullptr);
    EXPECT_EQ(e.find("Child"), nullptr);
    EXPECT_EQ(e.findWithTag("Car"), nullptr);
    const int before = r.updates;
    e.runFrames(1);
    EXPECT_EQ(r.updates, before);

    parent.setActive(true);
    EXPECT_EQ(e.find("Parent/Child"), &child);
    EXPECT_EQ(e.findGameObjectsWithTag("Car").size(), 2u);
}

TEST(Lifecycle, InactiveObjectWakesOnFirstActivation) {
    CallLog log;
    Engine e;
    GameObject& o = e.createObject("A");
    o.setActive(false);
    addRecorder(o, log, "a");
    EXPECT_TRUE(log.calls.empty());
    e.runFrames(1);
    EXPECT_TRUE(log.calls.empty());
    o.setActive(true);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"a.awake", "a.enable"}));
}

TEST(Lifecycle, ConstructionDefersCallbacksUntilTheTreeIsComplete) {
    CallLog log;
    Engine e;
    GameObject& root = e.createObjectUnderConstruction("Root", e.activeScene());
    GameObject& kid = e.createObjectUnderConstruction("Kid", e.activeScene());
    kid.transform().setParent(&root.transform());
    addRecorder(root, log, "root");
    addRecorder(kid, log, "kid");
    EXPECT_TRUE(log.calls.empty());
    e.finishConstruction(root);
    EXPECT_EQ(log.calls, (std::vector<std::string>{"root.awake", "root.enable", "kid.awake", "kid.enable"}));
}

TEST(Lifecycle, ComponentsFoundByTypeOnParentsAndChildren) {
    Engine e;
    GameObject& a = e.createObject("A");
    GameObject& b = e.createObject("B");
    GameObject& c = e.createObject("C");
    b.transform().setParent(&a.transform());
    c.transform().setParent(&b.transform());
    auto& rc = c.addComponent<Recorder>();
    auto& ra = a.addComponent<Recorder>();
    EXPECT_EQ(a.getComponentInChildren<Recorder>(), &ra);
    EXPECT_EQ(b.getComponentInChildren<Recorder>(), &rc);
    EXPECT_EQ(c.getComponentInParent<Recorder>(), &rc);
    EXPECT_EQ(b.getComponentInParent<Recorder>(), &ra);
    EXPECT_EQ(a.getComponentsInChildren<Recorder>().size(), 2u);
    c.setActive(false);
    EXPECT_EQ(b.getComponentInChildren<Recorder>(), nullptr);
    EXPECT_EQ(b.getComponentInChildren<Recorder>(true), &rc);
    EXPECT_EQ(e.findObjectsOfType<Recorder>().size(), 1u);
}

TEST(Lifecycle, SurvivorsOutliveSceneSwitches) {
    Engine e;
    GameObject& keep = e.createObject("Keep");
    GameObject& kid = e.createObject("Kid");
    kid.transform().setParent(&keep.transform());
    e.createObject("Gone");
    e.dontDestroyOnLoad(keep);
    e.replaceActiveScene("Next", 1);
    EXPECT_EQ(e.find("Keep"), &keep);
    EXPECT_EQ(e.find("Keep/Kid"), &kid);
    EXPECT_EQ(e.find("Gone"), nullptr);
    EXPECT_EQ(e.activeScene().name(), "Next");
}

TEST(Lifecycle, FixedStepsFollowTheScaledClock) {
    CallLog log;
    Engine e;
    auto& r = addRecorder(e.createObject("A"), log, "a");
    e.setFixedFrameTime(0.05);
    e.runFrames(4);  // 0.2 s
    EXPECT_EQ(r.fixedUpdates, 10);
    e.time().timeScale = 0;
    e.runFrames(4);
    EXPECT_EQ(r.fixedUpdates, 10);
}

namespace {

// Has no callbacks of its own: the passes learn to skip it.
class Quiet : public Component {};

// The components' update calls in one frame, in the order they came.
std::vector<std::string> updatesOfOneFrame(Engine& e, CallLog& log) {
    log.calls.clear();
    e.runFrames(1);
    std::vector<std::string> out;
    for (const auto& c : log.calls)
        if (c.size() > 7 && c.compare(c.size() - 7, 7, ".update") == 0) out.push_back(c.substr(0, c.size() - 7));
    return out;
}

} // namespace

TEST(Lifecycle, PassesKeepWakeOrderAsComponentsComeAndGo) {
    CallLog log;
    Engine e;
    e.setFixedFrameTime(0.02);
    // Recorders among quiet components, many of them destroyed later, so the update list is
    // compacted while more wake.
    std::vector<GameObject*> objects;
    std::vector<std::string> expected;
    for (int i = 0; i < 200; ++i) {
        GameObject& o = e.createObject("O" + std::to_string(i));
        o.addComponent<Quiet>();
        if (i % 3 == 0) {
            addRecorder(o, log, "r" + std::to_string(i));
            expected.push_back("r" + std::to_string(i));
        }
        objects.push_back(&o);
    }
    e.runFrames(1);
    EXPECT_EQ(updatesOfOneFrame(e, log), expected);
    for (int i = 0; i < 200; i += 2) e.destroy(*objects[static_cast<size_t>(i)]);
    std::erase_if(expected, [](const std::string& id) { return std::stoi(id.substr(1)) % 2 == 0; });
    for (int i = 200; i < 210; ++i) {
        GameObject& o = e.createObject("O" + std::to_string(i));
        addRecorder(o, log, "r" + std::to_string(i));
        o.addComponent<Quiet>();
    }
    e.runFrames(1); // the destroys take effect, the new ones start
    for (int i = 200; i < 210; ++i) expected.push_back("r" + std::to_string(i));
    for (int frame = 0; frame < 3; ++frame) EXPECT_EQ(updatesOfOneFrame(e, log), expected);
}
