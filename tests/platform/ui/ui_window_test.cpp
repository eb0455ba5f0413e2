// The UI drawn over a camera in the game's window, under a private Xvfb.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/render/png_file.h"
#include "platform/render/xvfb_test.h"

using vexa::PixelImage;
using vexa_test::ChildResult;
using vexa_test::runChild;

namespace {

// Runs the game as a child process on a scene written to disk, takes a screenshot and judges the
// UI by its pixels. The scene is built as JSON, shoot saves it, starts the game for three frames
// and reads the picture back, and countIn sorts a block's pixels into white, green and dark. Rows
// in the picture count from the top, while UI positions count upwards. One corner serves as both
// anchors and pivot here, so a position is simply the offset of the same corner of the rectangle.
nlohmann::json rectOf(std::vector<float> anchor, std::vector<float> size, std::vector<float> position) {
    return {{"type", "RectTransform"}, {"anchorMin", anchor}, {"anchorMax", anchor},
            {"pivot", anchor},         {"sizeDelta", size},   {"anchoredPosition", position}};
}

// A camera, a red image at the top-left, and white and green text on a black panel at the bottom-left.
nlohmann::json uiScene() {
    // The label has no RectTransform of its own. The tests expect its text in the middle of the
    // panel.
    nlohmann::json label = {{"name", "Label"},
                            {"components",
                             {{{"type", "Text"},
                               {"text", "HELLO <color=#00FF00>GO</color>"},
                               {"fontSize", 64},
                               {"alignment", "MiddleCenter"}}}}};
    return {{"objects",
             {{{"name", "Lighting"}, {"components", {{{"type", "SceneLighting"}}}}},
              {{"name", "Camera"},
               {"position", {0, 0.5, -4}},
               {"components", {{{"type", "Camera"}, {"backgroundColor", "#3A78D8"}}}}},
              {{"name", "Canvas"},
               {"components", {{{"type", "Canvas"}}}},
               {"children",
                {{{"name", "Red"},
                  {"components",
                   {rectOf({0, 1}, {300, 150}, {40, -40}), {{"type", "Image"}, {"color", "#E01010"}}}}},
                 {{"name", "Panel"},
                  {"components",
                   {rectOf({0, 0}, {600, 120}, {40, 40}), {{"type", "Image"}, {"color", "#000000"}}}},
                  {"children", {label}}}}}}}}};
}

// A pixel may belong to none of the kinds, such as the blended edge of a letter, so the counts
// need not add up to the block's area.
struct Counts {
    int white = 0, green = 0, dark = 0;
};
// Pixels of the block [x0, x1) x [y0, y1) (rows from the top) by kind.
Counts countIn(const PixelImage& img, int x0, int y0, int x1, int y1) {
    Counts c;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const uint8_t* p = img.at(x, y);
            if (p[0] > 200 && p[1] > 200 && p[2] > 200) ++c.white;
            if (p[1] > 200 && p[0] < 80 && p[2] < 80) ++c.green;
            if (p[0] < 20 && p[1] < 20 && p[2] < 20) ++c.dark;
        }
    return c;
}

class UiWindow : public vexa_test::XvfbTest {
protected:
    UiWindow() : XvfbTest("vexa_ui_") {}

    // Returns an empty image if the game exits with an error, so callers assert the size before
    // they touch pixels.
    PixelImage shoot(const nlohmann::json& scene, std::vector<std::string> env,
                     std::string* output = nullptr) {
        const auto sceneFile = dir_ / "ui.json";
        // The stream is a temporary that closes at the end of this statement, so the whole file is
        // on disk before the game starts.
        std::ofstream(sceneFile) << scene.dump(2);
        const auto png = dir_ / "ui.png";
        const ChildResult r = runGame({"--scene-file", sceneFile.string(), "--frames", "3", "--screenshot",
                                       png.string(), "--size", "1280x720"},
                                      std::move(env));
        // Handed over before the status check, so the caller has the game's output even after a
        // failed run.
        if (output) *output = r.output;
        EXPECT_EQ(r.status, 0) << r.output;
        if (r.status != 0) return {};
        return vexa::readPng(png);
    }
};

TEST_F(UiWindow, ImageAndTextAreDrawnOverTheCamera) {
    const PixelImage img = shoot(uiScene(), {"VEXA_FONT"});
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    // The red image covers x 40-340, rows 40-190, in its exact colour.
    for (auto [x, y] : {std::pair{190, 115}, {42, 42}, {337, 187}}) {
        // The three points are the middle of the image and two spots just inside opposite corners,
        // so a shifted or shrunken rectangle is noticed.
        const uint8_t* p = img.at(x, y);
        EXPECT_NEAR(p[0], 0xE0, 2) << x << "," << y;
        EXPECT_NEAR(p[1], 0x10, 2) << x << "," << y;
        EXPECT_NEAR(p[2], 0x10, 2) << x << "," << y;
    }
    // 20 pixels to the right of the image's edge at x = 340, where the camera's picture must show
    // instead.
    const uint8_t* outside = img.at(360, 115);
    EXPECT_FALSE(outside[0] > 150 && outside[1] < 60) << "the image stops at its rectangle";

    // The panel covers x 40-640, rows 560-680: black, with white and green letters in the middle.
    const Counts text = countIn(img, 40, 560, 640, 680);
    EXPECT_GT(text.white, 300);
    EXPECT_GT(text.green, 100);
    // The panel has 600 * 120 = 72000 pixels, and more than half must stay black, so the letters
    // cannot have filled it.
    EXPECT_GT(text.dark, 600 * 120 / 2);
    const Counts edge = countIn(img, 42, 562, 90, 678); // left of the centred text
    EXPECT_EQ(edge.white, 0);
    // Each of the 48 * 116 = 5568 pixels must be black. The block starts two pixels inside the
    // panel to keep clear of its border.
    EXPECT_EQ(edge.dark, 48 * 116);
    // The green word comes after the white one.
    const Counts leftHalf = countIn(img, 40, 560, 340, 680), rightHalf = countIn(img, 340, 560, 640, 680);
    // The split at x = 340 is the panel's middle. Centred text may reach over it, so the halves
    // are compared rather than expected to hold one colour each.
    EXPECT_GT(leftHalf.white, rightHalf.white);
    EXPECT_GT(rightHalf.green, leftHalf.green);
}

TEST_F(UiWindow, MissingFontIsNamedOnceAndTextIsLeftOut) {
    std::string output;
    // A path in the test's own directory where no font is ever written. It is also the text
    // searched for in the output.
    const auto missing = (dir_ / "no_such_font.ttf").string();
    const PixelImage img = shoot(uiScene(), {"VEXA_FONT=" + missing}, &output);
    ASSERT_EQ(img.height, 720);
    size_t lines = 0;
    // Counts how often the path occurs, going on one character after each hit, so a second mention
    // on the same line counts too.
    for (size_t at = output.find(missing); at != std::string::npos; at = output.find(missing, at + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << output;
    const Counts panel = countIn(img, 42, 562, 638, 678);
    // With neither colour in the panel, no text was drawn, not even in a substitute font.
    EXPECT_EQ(panel.white + panel.green, 0);
    EXPECT_EQ(img.at(190, 115)[0] > 200, true) << "images are still drawn";
}

} // namespace
