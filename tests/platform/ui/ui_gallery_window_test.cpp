// The UI gallery drawn in the game's window under a private Xvfb, at both
// sizes, before and after a pad-style selection. VEXA_UI_SHOTS names a folder
// to keep the pictures in for looking at them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/render/png_file.h"
#include "platform/render/xvfb_test.h"

using vexa::PixelImage;
using vexa_test::ChildResult;

namespace {

class UiGalleryWindow : public vexa_test::XvfbTest {
protected:
    UiGalleryWindow() : XvfbTest("vexa_gallery_win_") {}

    PixelImage shoot(int width, int height, bool selected, const std::string& name) {
        const auto script = dir_ / "select.vxin";
        // The first arrow selects the first widget, as a pad's would.
        std::ofstream(script) << (selected ? "frame 2\ndown DownArrow\nframe 3\nup DownArrow\n" : "");
        const auto png = dir_ / (name + ".png");
        const ChildResult r = runGame({"--scene", "ui_gallery", "--frames", "8", "--script", script.string(),
                                       "--screenshot", png.string(), "--size",
                                       std::to_string(width) + "x" + std::to_string(height)});
        EXPECT_EQ(r.status, 0) << r.output;
        if (r.status != 0) return {};
        if (const char* keep = std::getenv("VEXA_UI_SHOTS"))
            std::filesystem::copy_file(png, std::filesystem::path(keep) / png.filename(),
                                       std::filesystem::copy_options::overwrite_existing);
        return vexa::readPng(png);
    }
};

// The primary colour, also at the dimmest point of the outline's pulse over the dark background.
bool orange(const uint8_t* p) { return p[0] > 110 && p[0] > 2 * p[1] && p[2] < 90; }
// The light outline (#F4F7FB) at any point of its pulse over the dark page.
bool light(const uint8_t* p) { return p[0] > 110 && p[1] > 110 && p[2] > 110; }

TEST_F(UiGalleryWindow, SelectedWidgetIsOutlinedAtBothSizes) {
    for (auto [w, h] : {std::pair{1280, 720}, {1920, 1080}}) {
        const std::string size = std::to_string(w) + "x" + std::to_string(h);
        const PixelImage normal = shoot(w, h, false, "gallery_" + size);
        const PixelImage selected = shoot(w, h, true, "gallery_" + size + "_selected");
        ASSERT_EQ(normal.width, w);
        ASSERT_EQ(selected.height, h);
        const float s = static_cast<float>(w) / 1920;
        // The primary button fills x 64..464, rows 220..308 of the 1920x1080 layout with orange.
        EXPECT_TRUE(orange(normal.at(static_cast<int>(264 * s), static_cast<int>(264 * s)))) << size;
        // Its outline runs just above it, only when it is selected, light on the orange button
        // so that it stands out from it.
        const int x = static_cast<int>(264 * s), y = static_cast<int>(218 * s);
        EXPECT_FALSE(orange(normal.at(x, y))) << size;
        EXPECT_TRUE(light(selected.at(x, y))) << size;
        EXPECT_FALSE(light(normal.at(x, y))) << size;
        // The dark background stays dark away from the widgets.
        const uint8_t* bg = normal.at(static_cast<int>(1900 * s), static_cast<int>(120 * s));
        EXPECT_LT(bg[0] + bg[1] + bg[2], 150) << size;
    }
}

} // namespace
