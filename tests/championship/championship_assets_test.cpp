// The shipped championship definitions and online track list, read as the game reads them.
#include <gtest/gtest.h>

#include <set>

#include "championship/championship_inventory.h"
#include "championship/inventory_online_tracks.h"
#include "game_components.h"
#include "platform/app/standard_modules.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/scene_file.h"
#include "platform/core/engine.h"

namespace vexa_game {
namespace {

struct ShippedAssets {
    vexa::Engine e;
    // Declared after the engine because members are initialised in order and this initialiser uses
    // it. The component types are registered before the modules are added.
    vexa::StandardModules modules = [this] {
        registerGameComponents();
        return vexa::addStandardModules(e, vexa::withAssets(VEXA_SOURCE_DIR "/assets"));
    }();
    vexa::AssetStore& assets() { return *modules.assets; }
};

TEST(ChampionshipAssets, FourOrMoreChampionshipsOfThreeToFiveBuiltTracksTheFirstOpen) {
    ShippedAssets a;
    const auto inv = a.assets().loadAsset<championshipInventory>(kChampionshipInventoryFile);
    // Scene names from the build list; each championship track must be among them, as a scene
    // outside the list could not be loaded by name.
    std::set<std::string> built;
    for (const auto& b : vexa::loadBuildList(a.assets())) built.insert(b.name);
    ASSERT_GE(inv->listOfChampionship.size(), 4u);
    EXPECT_TRUE(inv->UnlockTrackInArcadeAndTimeTrial);
    for (size_t i = 0; i < inv->listOfChampionship.size(); ++i) {
        const _Championship& c = inv->listOfChampionship[i];
        SCOPED_TRACE(c.championshipName);
        // Only the first championship is open in the shipped data; the others have to be won.
        EXPECT_EQ(c.UnlockChampionship, i == 0);
        EXPECT_GE(c.scenesName.size(), 3u);
        EXPECT_LE(c.scenesName.size(), 5u);
        // The lists are parallel: index k describes the same track in each of them, so adding a
        // track means adding one entry to all four.
        EXPECT_EQ(c.TracksName.size(), c.scenesName.size());
        EXPECT_EQ(c.scenesSprite.size(), c.scenesName.size());
        EXPECT_EQ(c.AI_Difficulty.size(), c.scenesName.size());
        // The icon reuses the picture of the championship's first track, so reordering the tracks
        // changes the expected icon too.
        EXPECT_EQ(c.championshipIconOn, "track_" + c.scenesName.front());
        for (size_t k = 0; k < c.scenesName.size(); ++k) {
            EXPECT_TRUE(built.count(c.scenesName[k])) << c.scenesName[k] << " is not in the build list";
            EXPECT_EQ(c.scenesSprite[k], "track_" + c.scenesName[k]);
            EXPECT_FALSE(c.TracksName[k].empty());
            EXPECT_GE(c.AI_Difficulty[k], 0);
            EXPECT_LE(c.AI_Difficulty[k], 2);
        }
    }
}

// Name, displayed name and image of an online track share one index, so the three lists must have
// equal lengths.
TEST(ChampionshipAssets, TheOnlineTrackListHasParallelLists) {
    ShippedAssets a;
    const auto online = a.assets().loadAsset<inventoryOnlineTracks>("data/inventory_online_tracks.json");
    EXPECT_FALSE(online->MultiPlayerTrackNameList.empty());
    EXPECT_EQ(online->MultiPlayerTrackDisplayedNameList.size(), online->MultiPlayerTrackNameList.size());
    EXPECT_EQ(online->MultiPlayerTrackImageList.size(), online->MultiPlayerTrackNameList.size());
}

} // namespace
} // namespace vexa_game
