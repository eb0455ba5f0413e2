// Track pictures for the carousel and the boards: made from the scene's layout in its
// setting's colours, once per run, and unknown scenes said once.
#include <gtest/gtest.h>

#include <string>

#include "game_components.h"
#include "menu/track_picture_maker.h"
#include "platform/app/standard_modules.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/scene_file.h"
#include "platform/core/engine.h"
#include "platform/ui/ui_system.h"
#include "race/track/track_setting.h"

namespace vexa_game::test {
namespace {

// Tests two routes: ensureTrackPicture, which puts a picture into the UI module's store and
// returns its name, and trackPictureLook, which turns a loaded setting into colours without an
// engine. Both work on the asset folder of the source tree, so edits to that data can change the
// results. The returned name is the key for finding the picture, and an empty one means none was
// made.
const std::string kAssets = std::string(VEXA_SOURCE_DIR) + "/assets";

struct Rig {
    vexa::Engine e;
    vexa::StandardModules m = vexa::addStandardModules(e, vexa::withAssets(kAssets));
    Rig() {
        // Capturing starts before the build list is read, so said() covers everything logged from
        // there on.
        e.log().startCapture();
        e.scenes().setBuildList(vexa::loadBuildList(*m.assets));
    }
    int said(const std::string& part) {
        int n = 0;
        // Adds 1 for each line that contains the text, however often it occurs within that line.
        for (const auto& l : e.log().captured()) n += l.find(part) != std::string::npos;
        return n;
    }
};

TEST(TrackPictureMaker, MakesEachCarouselTrackOnceInItsSettingsColours) {
    Rig r;
    const std::string name = ensureTrackPicture(r.e, "Track03");
    EXPECT_EQ(name, "track_Track03");
    const vexa::PixelImage* img = r.m.ui->pictures().find(name);
    ASSERT_NE(img, nullptr);
    EXPECT_EQ(img->width, kTrackPictureWidth);
    EXPECT_EQ(img->height, kTrackPictureHeight);
    // Track03 stands in the desert: its corner is sand, warmer than it is blue.
    const vexa::Color corner = img->color(0, 0);
    // The margin of 0.1 keeps a neutral grey, where red equals blue, from passing as sand.
    EXPECT_GT(corner.r, corner.b + 0.1f);
    // Taken after the first picture exists; an unchanged revision after the second call shows that
    // the store was not written again.
    const uint64_t revision = r.m.ui->pictures().revision();
    EXPECT_EQ(ensureTrackPicture(r.e, "Track03"), name);
    EXPECT_EQ(r.m.ui->pictures().revision(), revision) << "made once";
}

TEST(TrackPictureMaker, SettingsGiveTheirOwnGround) {
    const TrackSetting snow = loadTrackSetting(kAssets + "/data/settings/snow.json");
    const TrackSetting meadow = loadTrackSetting(kAssets + "/data/settings/meadow.json");
    const vexa::Color s = trackPictureLook(snow).ground, m = trackPictureLook(meadow).ground;
    // Three channels of at most 1 add up to 3, so 2.4 asks for an average above 0.8.
    EXPECT_GT(s.r + s.g + s.b, 2.4f) << "snow is white";
    EXPECT_GT(m.g, m.r) << "meadow is green";
    EXPECT_FALSE(trackPictureLook(meadow).hasWater);
    EXPECT_TRUE(trackPictureLook(loadTrackSetting(kAssets + "/data/settings/coast.json")).hasWater);
}

TEST(TrackPictureMaker, SceneWithoutATrackIsSaidOnce) {
    Rig r;
    EXPECT_EQ(ensureTrackPicture(r.e, "No_Such_Scene"), "");
    // The repeat must give the same empty answer without adding a second line to the log.
    EXPECT_EQ(ensureTrackPicture(r.e, "No_Such_Scene"), "");
    EXPECT_EQ(ensureTrackPicture(r.e, "Boot"), "");
    EXPECT_EQ(r.said("No_Such_Scene"), 1);
    EXPECT_EQ(r.said("'Boot'"), 1);
}

} // namespace
} // namespace vexa_game::test
