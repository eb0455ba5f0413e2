// The shipped difficulty tables: complete, and Expert is faster and steadier than Easy.
#include <gtest/gtest.h>

#include "ai/ai_components.h"
#include "ai/difficulty_manager.h"
#include "platform/assets/asset_store.h"
#include "platform/core/engine.h"

namespace vexa_game::test {
namespace {

class ShippedTables : public ::testing::Test {
protected:
    void SetUp() override {
        // The component types are registered before the store loads the tables or a test adds a
        // manager.
        registerAiComponents();
        // The engine owns the store, and the path leads to the assets in the source tree, so the
        // tests read the real data and not a copy.
        auto& store = e.addModule(std::make_unique<vexa::AssetStore>(std::string(VEXA_SOURCE_DIR) + "/assets"));
        tables = store.loadAsset<DifficultyTables>("data/difficulty_tables.json");
    }
    // Members are destroyed in reverse order, so the tables are released before the engine and its
    // store.
    vexa::Engine e;
    std::shared_ptr<DifficultyTables> tables;
};

template <class T> double mean(const std::vector<T>& v) {
    double s = 0;
    for (T x : v) s += static_cast<double>(x);
    // An empty list gives 0 instead of a division by zero.
    return v.empty() ? 0 : s / static_cast<double>(v.size());
}

TEST_F(ShippedTables, EveryDifficultyCoversEveryAIPlayerOfATwentyCarGrid) {
    ASSERT_EQ(tables->difficulties.size(), 3u) << "Easy, Medium, Expert";
    for (const _difficulties& d : tables->difficulties) {
        for (size_t n : {d.addGlobalSpeedOffset.size(), d.waypointSuccesRate.size(), d.waypointMinTarget.size(),
                         d.waypointMaxTarget.size(), d.speedSuccesRate.size(), d.speedOffset.size(),
                         d.rotationSuccesRate.size(), d.rotationOffset.size()})
            EXPECT_EQ(n, 19u) << "player numbers 2 to 20";
        // A lower end above the upper one would leave no valid range to draw a target position
        // from.
        for (size_t k = 0; k < d.waypointMinTarget.size(); ++k)
            EXPECT_LE(d.waypointMinTarget[k], d.waypointMaxTarget[k]);
    }
}

TEST_F(ShippedTables, HarderMeansFasterAndMorePrecise) {
    const auto& d = tables->difficulties;
    // Starting at 1 compares each level with the one before it, so three tables give two pairs and
    // the order of the file matters.
    for (size_t level = 1; level < d.size(); ++level) {
        const _difficulties& easier = d[level - 1];
        const _difficulties& harder = d[level];
        EXPECT_GT(mean(harder.addGlobalSpeedOffset), mean(easier.addGlobalSpeedOffset) + 0.1) << level;
        // The offsets are slow-downs at or below zero, so the greater mean is the milder one: -0.1
        // is above -0.5.
        EXPECT_GT(mean(harder.speedOffset), mean(easier.speedOffset)) << "smaller random slow-downs";
        EXPECT_GT(mean(harder.waypointSuccesRate), mean(easier.waypointSuccesRate));
        EXPECT_GT(mean(harder.speedSuccesRate), mean(easier.speedSuccesRate));
        EXPECT_GT(mean(harder.rotationSuccesRate), mean(easier.rotationSuccesRate));
        EXPECT_LT(mean(harder.waypointMaxTarget), mean(easier.waypointMaxTarget)) << "a tighter line";
    }
}

TEST_F(ShippedTables, ASceneManagerTakesTheTablesFromTheFileUnlessItHasItsOwn) {
    // The object stays under construction until its tables are set, because the manager takes them
    // over when construction finishes.
    GameObject& fromFile = e.createObjectUnderConstruction("Game_Manager", e.activeScene());
    auto& manager = fromFile.addComponent<DifficultyManager>();
    manager.difficultyTables = tables;
    e.finishConstruction(fromFile);
    EXPECT_EQ(manager.difficulties.size(), 3u);

    GameObject& own = e.createObjectUnderConstruction("Other", e.activeScene());
    auto& custom = own.addComponent<DifficultyManager>();
    // One entry of its own is enough to make the manager ignore the file; otherwise the size would
    // become 3.
    custom.difficulties.resize(1);
    custom.difficultyTables = tables;
    e.finishConstruction(own);
    EXPECT_EQ(custom.difficulties.size(), 1u);
}

} // namespace
} // namespace vexa_game::test
