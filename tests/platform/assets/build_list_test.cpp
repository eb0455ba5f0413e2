// The build list and switching between scenes read from files.
#include "platform/assets/asset_test_fixture.h"

using namespace vexa;
using namespace vexa::test;

namespace {

// The base fixture is built first, so `engine` and `store` exist when this constructor uses them.
// Every test here starts with the build list and the preparer in place but no scene of the list
// loaded.
class BuildLists : public AssetsTest {
protected:
    BuildLists() {
        engine.log().setEcho(false);
        engine.scenes().setBuildList(loadBuildList(store, "build/build.json"));
        engine.scenes().setPreparer(makeScenePreparer(store));
    }
};

} // namespace

TEST_F(BuildLists, ReadsNamesAndFilesInOrder) {
    const auto& list = engine.scenes().buildList();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "First");
    EXPECT_EQ(list[0].path, "scenes/first.json");
    EXPECT_EQ(list[1].name, "Second");
    EXPECT_EQ(engine.scenes().buildIndexOf("Broken"), 2);
}

TEST_F(BuildLists, DuplicateNamesAreRefused) {
    const DataFileError e = errorFrom([&] { loadBuildList(store, "build/duplicate.json"); });
    EXPECT_EQ(e.file(), "build/duplicate.json");
    // Indexes count from 0, so the error points at the second entry, the one that repeats the
    // name, and not at the first use.
    EXPECT_EQ(e.place(), "/scenes/1/name");
    EXPECT_EQ(e.expected(), "a name not used before ('First')");
    const DataFileError missing = errorFrom([&] { loadBuildList(store, "build/nowhere.json"); });
    EXPECT_EQ(missing.file(), "build/nowhere.json");
}

TEST_F(BuildLists, SceneManagerSwitchesToFileScenes) {
    engine.scenes().loadNow(engine.scenes().buildList()[0], 0);
    EXPECT_EQ(engine.scenes().activeSceneName(), "First");
    GameObject* first = engine.find("FirstThing");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getComponent<Watcher>()->awakes, 1);
    GameObject& keep = engine.createObject("Keeper");
    engine.dontDestroyOnLoad(keep);

    // Only asks for the switch: the old scene's objects stay findable until the frame has run.
    ASSERT_TRUE(engine.scenes().loadScene("Second"));
    EXPECT_NE(engine.find("FirstThing"), nullptr);  // until the end of the frame
    engine.runFrames(1);
    EXPECT_EQ(engine.scenes().activeSceneName(), "Second");
    EXPECT_EQ(engine.activeScene().buildIndex(), 1);
    EXPECT_EQ(engine.find("FirstThing"), nullptr);
    // Comparing addresses shows that the object itself was carried over, not a copy of the same
    // name.
    EXPECT_EQ(engine.find("Keeper"), &keep);
    GameObject* second = engine.find("SecondThing");
    ASSERT_NE(second, nullptr);
    const Watcher& w = *second->getComponent<Watcher>();
    // The Watcher's target is its own object, and its name was already recorded at awake, so file
    // references were filled in before awake ran.
    EXPECT_EQ(w.target, second);
    EXPECT_EQ(w.targetAtAwake, "SecondThing");
    engine.runFrames(1);
    EXPECT_EQ(w.starts, 1);
}

// `loadScene` still returns true for the broken file. The fault comes out of the frame that
// performs the switch, and it must surface before the old scene is given up.
TEST_F(BuildLists, ABrokenSceneFileKeepsTheCurrentScene) {
    engine.scenes().loadNow(engine.scenes().buildList()[0], 0);
    ASSERT_TRUE(engine.scenes().loadScene("Broken"));
    const DataFileError e = errorFrom([&] { engine.runFrames(1); });
    EXPECT_EQ(e.file(), "errors/bad_json.json");
    EXPECT_EQ(engine.scenes().activeSceneName(), "First");
    EXPECT_NE(engine.find("FirstThing"), nullptr);
}
