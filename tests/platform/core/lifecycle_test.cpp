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
