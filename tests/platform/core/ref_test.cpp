// References that outlive their targets: a component keeping another object's component, object
// or transform across frames and waits sees null once the target is freed, never freed memory.
#include <gtest/gtest.h>

#include "platform/core/engine.h"
#include "platform/core/ref.h"

using namespace vexa;

namespace {

class Target : public Component {
public:
    int value = 7;
};

// Keeps references across frames and, in a routine, across a wait.
class Keeper : public Component {
public:
    Ref<Target> target;
    Ref<GameObject> object;
    Ref<Transform> anchor;
    Ref<Component> base;  // the same target seen through its base class
    int seenAfterWait = -1;
    bool readInDestroy = false;
    int* destroyRead = nullptr;

    void onDestroy() override {
        if (readInDestroy && destroyRead) *destroyRead = target ? target->value : 0;
    }

    Routine readAfterTwoFrames(Ref<Target> t) {
        co_await nextFrame();
        co_await nextFrame();
        seenAfterWait = t ? t->value : 0;
    }
};

struct Refs : ::testing::Test {
    Engine e;
    GameObject& far = e.createObject("Far");
    Target& target = far.addComponent<Target>();
    Keeper& keeper = e.createObject("Keeper").addComponent<Keeper>();
    int destroyRead = -1;

    Refs() {
        e.log().setEcho(false);
        keeper.target = &target;
        keeper.object = &far;
        keeper.anchor = &far.transform();
        keeper.base = keeper.target;
        keeper.destroyRead = &destroyRead;
        e.runFrames(1);
    }
    void expectAll(bool alive) {
        EXPECT_EQ(keeper.target.get(), alive ? &target : nullptr);
        EXPECT_EQ(keeper.object.get(), alive ? &far : nullptr);
        EXPECT_EQ(keeper.anchor.get(), alive ? &far.transform() : nullptr);
        EXPECT_EQ(keeper.base.get(), alive ? static_cast<Component*>(&target) : nullptr);
    }
};

TEST_F(Refs, ReadLikePointers) {
    expectAll(true);
    EXPECT_EQ(keeper.target->value, 7);
    EXPECT_TRUE(keeper.target == &target);
    EXPECT_FALSE(keeper.target == nullptr);
    Target* plain = keeper.target;
    EXPECT_EQ(plain, &target);
    Ref<Target> empty;
    EXPECT_FALSE(empty);
    EXPECT_EQ(empty.get(), nullptr);
    keeper.target = nullptr;
    EXPECT_FALSE(keeper.target);
}

TEST_F(Refs, ADestroyedObjectReadsAsNullOnceFreed) {
    e.destroy(far);
    expectAll(true);  // until the end of the frame, as the object itself stays
    e.runFrames(1);
    const bool gone = !keeper.target && !keeper.object && !keeper.anchor && !keeper.base;
    EXPECT_TRUE(gone);
}

TEST_F(Refs, ADestroyedComponentAloneReadsAsNullAndItsObjectStays) {
    e.destroy(target);
    e.runFrames(1);
    EXPECT_EQ(keeper.target.get(), nullptr);
    EXPECT_EQ(keeper.base.get(), nullptr);
    EXPECT_EQ(keeper.object.get(), &far);
    EXPECT_EQ(keeper.anchor.get(), &far.transform());
}

TEST_F(Refs, ARoutineWaitingWithAReferenceSeesItsTargetGo) {
    keeper.startRoutine("read", keeper.readAfterTwoFrames(&target));
    e.runFrames(2);
    EXPECT_EQ(keeper.seenAfterWait, 7);
    keeper.startRoutine("read", keeper.readAfterTwoFrames(&target));
    e.destroy(far);  // freed at the end of the first frame of the wait
    e.runFrames(2);
    EXPECT_EQ(keeper.seenAfterWait, 0);
}

TEST_F(Refs, TargetsGoingInTheSameBatchAreStillThereForTheDestroyCallbacks) {
    keeper.readInDestroy = true;
    e.destroy(far);
    e.destroy(keeper.gameObject());
    e.runFrames(1);
    EXPECT_EQ(destroyRead, 7);
}

} // namespace
