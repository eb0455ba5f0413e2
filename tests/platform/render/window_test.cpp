// The game's window under a private Xvfb with Mesa's software renderer:
// screenshots of small scenes, viewports, quality levels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <thread>
#include <nlohmann/json.hpp>

#include "platform/prefs/pref_store.h"
#include "platform/render/png_file.h"
#include "platform/render/xvfb_test.h"

using vexa::PixelImage;
using vexa_test::ChildResult;
using vexa_test::runChild;

namespace {

struct Rgb {
    float r = 0, g = 0, b = 0;
};

Rgb pixel(const PixelImage& img, int x, int y) {
    const uint8_t* p = img.at(x, y);
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
}

// Average over a block of rows [y0, y1) and columns [x0, x1).
Rgb average(const PixelImage& img, int x0, int y0, int x1, int y1) {
    Rgb sum;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Rgb p = pixel(img, x, y);
            sum.r += p.r, sum.g += p.g, sum.b += p.b;
        }
    const float n = static_cast<float>((x1 - x0) * (y1 - y0));
    return {sum.r / n, sum.g / n, sum.b / n};
}

bool isRed(Rgb c) {
    return c.r > 0.35f && c.r > 2.5f * c.g && c.r > 2.5f * c.b;
}
bool isYellow(Rgb c) {
    return c.r > 0.4f && c.g > 0.35f && c.b < 0.5f * c.g;
}
bool isSky(Rgb c) {
    return c.b > 0.45f && c.b > c.r + 0.1f;
}
bool isBlack(Rgb c) {
    return c.r + c.g + c.b < 0.03f;
}

// Fraction of pixels of two equal-sized blocks that differ by more than 0.1 in some channel.
double differingFraction(const PixelImage& a, int ay, const PixelImage& b, int by, int rows) {
    long differ = 0;
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < a.width; ++x) {
            const Rgb p = pixel(a, x, ay + y), q = pixel(b, x, by + y);
            if (std::fabs(p.r - q.r) > 0.1f || std::fabs(p.g - q.g) > 0.1f || std::fabs(p.b - q.b) > 0.1f)
                ++differ;
        }
    return static_cast<double>(differ) / (static_cast<double>(rows) * a.width);
}

nlohmann::json fixture() {
    std::ifstream in(std::string(VEXA_TEST_DATA) + "/render/box_scene.json");
    return nlohmann::json::parse(in);
}

nlohmann::json& object(nlohmann::json& scene, const std::string& name) {
    for (auto& o : scene["objects"])
        if (o["name"] == name) return o;
    throw std::runtime_error("fixture has no object " + name);
}

nlohmann::json box(const std::string& name, std::vector<float> position, std::vector<float> size,
                   const std::string& colour) {
    return {{"name", name},
            {"position", position},
            {"components",
             {{{"type", "MeshFilter"}, {"mesh", {{"primitive", "box"}, {"size", size}}}},
              {{"type", "MeshRenderer"}, {"color", colour}}}}};
}

class WindowRun : public vexa_test::XvfbTest {
protected:
    WindowRun() : XvfbTest("vexa_render_") {}

    // Writes the scene, runs a few frames and reads the screenshot.
    PixelImage shoot(const nlohmann::json& scene, const std::string& name,
                     std::vector<std::string> extra = {}) {
        const auto sceneFile = dir_ / (name + ".json");
        std::ofstream(sceneFile) << scene.dump(2);
        const auto png = dir_ / (name + ".png");
        std::vector<std::string> args = {"--scene-file", sceneFile.string(), "--frames", "3",
                                         "--screenshot", png.string(),       "--size",   "1280x720"};
        args.insert(args.end(), extra.begin(), extra.end());
        const ChildResult r = runGame(args);
        EXPECT_EQ(r.status, 0) << r.output;
        if (r.status != 0) return {};
        return vexa::readPng(png);
    }
};

TEST_F(WindowRun, ScreenshotOfABoxSceneShowsSkyBoxAndGround) {
    const PixelImage img = shoot(fixture(), "box");
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);

    // Not blank: many different colours.
    std::vector<bool> seen(1 << 15);
    int distinct = 0;
    for (size_t i = 0; i < img.rgba.size(); i += 4) {
        const int key = (img.rgba[i] >> 3) << 10 | (img.rgba[i + 1] >> 3) << 5 | (img.rgba[i + 2] >> 3);
        if (!seen[static_cast<size_t>(key)]) seen[static_cast<size_t>(key)] = true, ++distinct;
    }
    EXPECT_GT(distinct, 50);

    for (int y : {0, 10, 40}) EXPECT_TRUE(isSky(average(img, 0, y, 1280, y + 1))) << "row " << y;
    for (auto [x, y] : {std::pair{640, 360}, {600, 330}, {680, 390}})
        EXPECT_TRUE(isRed(pixel(img, x, y))) << x << "," << y;
    // The lower corners show the grass in front of the camera.
    const Rgb grass = average(img, 0, 680, 200, 720);
    EXPECT_GT(grass.g, grass.r);
    EXPECT_GT(grass.g, grass.b);
    // The blob shadow darkens the grass just in front of the box's foot (same rows: same mown stripe).
    const Rgb besideFoot = average(img, 600, 472, 680, 476), farFromIt = average(img, 60, 472, 140, 476);
    EXPECT_LT(besideFoot.g, farFromIt.g * 0.9f);

    // Written atomically: nothing but the picture (and the prefs) is left in the folder.
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
        const std::string f = entry.path().filename().string();
        EXPECT_TRUE(f == "box.png" || f == "box.json" || f.rfind("prefs.sqlite", 0) == 0) << f;
    }
}

TEST_F(WindowRun, TwoCamerasSideBySideShowTwoViews) {
    nlohmann::json scene = fixture();
    scene["objects"].push_back(box("Yellow", {30, 0.5f, 0}, {1, 1, 1}, "#E6CC1A"));
    object(scene, "Camera")["components"][0]["rect"] = {0, 0, 0.5, 1};
    nlohmann::json second = object(scene, "Camera");
    second["name"] = "Camera2";
    second["position"] = {30, 0.5, -4};
    second["components"][0]["rect"] = {0.5, 0, 0.5, 1};
    scene["objects"].push_back(second);

    const PixelImage img = shoot(scene, "split");
    ASSERT_EQ(img.width, 1280);
    EXPECT_TRUE(isRed(pixel(img, 320, 360)));
    EXPECT_TRUE(isYellow(pixel(img, 960, 360)));
    EXPECT_FALSE(isYellow(pixel(img, 320, 360)));
    EXPECT_FALSE(isRed(pixel(img, 960, 360)));
    // Both halves have their own sky and ground.
    EXPECT_TRUE(isSky(pixel(img, 320, 5)));
    EXPECT_TRUE(isSky(pixel(img, 960, 5)));
}

// A rectangle half off the screen shows that half of its full picture, not a squeezed one.
TEST_F(WindowRun, ViewportsReachingOffTheScreenShowTheCroppedPicture) {
    const PixelImage full = shoot(fixture(), "full");
    ASSERT_EQ(full.height, 720);
    struct Case {
        const char* name;
        std::vector<float> rect;
        int shownRow;   // first screen row the camera covers
        int pictureRow; // row of the full picture shown there
    };
    for (const Case& c : {Case{"upper", {0, 0.5f, 1, 1}, 0, 360}, Case{"lower", {0, -0.5f, 1, 1}, 360, 0}}) {
        SCOPED_TRACE(c.name);
        nlohmann::json scene = fixture();
        object(scene, "Camera")["components"][0]["rect"] = c.rect;
        const PixelImage img = shoot(scene, c.name);
        ASSERT_EQ(img.height, 720);
        EXPECT_LT(differingFraction(img, c.shownRow, full, c.pictureRow, 360), 0.01);
        const int emptyRow = c.shownRow == 0 ? 360 : 0; // the half no camera covers
        EXPECT_TRUE(isBlack(average(img, 0, emptyRow, 1280, emptyRow + 360)));
    }
}

TEST_F(WindowRun, QualityLevelsDrawDifferentPictures) {
    nlohmann::json scene = fixture();
    // Far enough to be beyond the lowest level's draw distance, near enough for the highest.
    scene["objects"].push_back(box("Far", {30, 1.5f, 60}, {3, 3, 3}, "#E6CC1A"));
    std::vector<PixelImage> shots;
    for (int q = 1; q <= 3; ++q)
        shots.push_back(shoot(scene, "q" + std::to_string(q), {"--quality", std::to_string(q)}));
    for (const auto& s : shots) ASSERT_EQ(s.height, 720);
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b)
            EXPECT_GT(
                differingFraction(shots[static_cast<size_t>(a)], 0, shots[static_cast<size_t>(b)], 0, 720),
                0.0005)
                << "levels " << a + 1 << " and " << b + 1;

    // The far box: fogged but there at level 3, gone at level 1.
    const Rgb far3 = average(shots[2], 996, 342, 1008, 354), far1 = average(shots[0], 996, 342, 1008, 354);
    const Rgb horizon = average(shots[0], 1150, 342, 1162, 354);
    EXPECT_LT(far3.b, horizon.b - 0.1f) << "level 3 shows the far box";
    EXPECT_NEAR(far1.b, horizon.b, 0.05f) << "level 1 leaves it out";
}

// Mesa's software renderer is what these tests run on: without --quality the game starts at
// the lowest level and says so; a level asked for holds.
TEST_F(WindowRun, ASoftwareRendererStartsAtTheLowestLevelUnlessOneIsAsked) {
    const auto sceneFile = dir_ / "levels.json";
    std::ofstream(sceneFile) << fixture().dump(2);
    const auto run = [&](const std::string& name, std::vector<std::string> extra) {
        std::vector<std::string> args = {"--scene-file", sceneFile.string(),           "--frames", "2",
                                         "--size",       "1280x720", "--screenshot", (dir_ / (name + ".png")).string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const ChildResult r = runGame(args);
        EXPECT_EQ(r.status, 0) << r.output;
        return std::pair{r.output, vexa::readPng(dir_ / (name + ".png"))};
    };
    const auto [chosen, chosenShot] = run("chosen", {});
    const auto [one, oneShot] = run("one", {"--quality", "1"});
    const auto [three, threeShot] = run("three", {"--quality", "3"});
    EXPECT_NE(chosen.find("draws in software; starting at quality 1"), std::string::npos) << chosen;
    EXPECT_EQ(std::count(chosen.begin(), chosen.end(), '\n') - std::count(one.begin(), one.end(), '\n'), 1)
        << "one line more than with --quality:\n" << chosen;
    EXPECT_EQ(one.find("Graphics:"), std::string::npos) << one;
    EXPECT_EQ(three.find("Graphics:"), std::string::npos) << three;
    ASSERT_EQ(chosenShot.height, 720);
    EXPECT_EQ(chosenShot.rgba, oneShot.rgba) << "the picture of level 1";
    EXPECT_NE(chosenShot.rgba, threeShot.rgba);
}

// Fraction of pixels in a block whose colour passes the test.
template <class Test> double share(const PixelImage& img, int x0, int y0, int x1, int y1, Test test) {
    long hits = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) hits += test(pixel(img, x, y)) ? 1 : 0;
    return static_cast<double>(hits) / (static_cast<double>(x1 - x0) * (y1 - y0));
}

bool isRoad(Rgb c) { // grey asphalt, neither green grass nor a red kerb
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    return hi - lo < 0.08f && lo > 0.2f && hi < 0.7f;
}
bool isCarRed(Rgb c) {
    return c.r > 0.55f && c.g < 0.45f && c.b < 0.4f;
}
bool isSeparator(Rgb c) {
    return c.r + c.g + c.b < 0.25f;
}

// The game itself on its first track: the countdown (3 s) is over at 90 frames of 0.05 s.
class RaceWindow : public WindowRun {
protected:
    PixelImage race(const std::string& name, std::vector<std::string> extra) {
        const auto png = dir_ / (name + ".png");
        std::vector<std::string> args = {"--scene", "Track01", "--fixed-frame-time", "0.05", "--screenshot",
                                         png.string(), "--size", "1280x720"};
        args.insert(args.end(), extra.begin(), extra.end());
        const ChildResult r = runGame(args);
        EXPECT_EQ(r.status, 0) << r.output;
        if (r.status != 0) return {};
        return vexa::readPng(png);
    }
};

TEST_F(RaceWindow, OnePlayerSeesTheRoadTheSkyAndTheirCar) {
    const PixelImage img = race("one", {"--frames", "90"});
    ASSERT_EQ(img.width, 1280);
    ASSERT_EQ(img.height, 720);
    EXPECT_GT(share(img, 0, 0, 1280, 40, isSky), 0.5) << "the top rows are mostly sky (some cloud and HUD)";
    EXPECT_GT(share(img, 440, 560, 840, 720, isRoad), 0.8) << "the lower middle is road";
    EXPECT_GT(share(img, 540, 300, 740, 460, isCarRed), 0.15) << "the player's red car in the middle";
    EXPECT_LT(share(img, 0, 300, 1280, 460, isCarRed), 0.2) << "and not everywhere";
    // The HUD: the clock's panel at the top middle carries white digits; no separator with one player.
    EXPECT_GT(share(img, 540, 14, 740, 70, [](Rgb c) { return c.r > 0.9f && c.g > 0.9f && c.b > 0.9f; }), 0.02);
    EXPECT_LT(share(img, 636, 100, 644, 700, isSeparator), 0.1);
}

TEST_F(RaceWindow, TwoPlayersGetTwoViewsSideBySideWithTheLineBetween) {
    const PixelImage img = race("two", {"--frames", "40", "--players", "2"});
    ASSERT_EQ(img.width, 1280);
    EXPECT_GT(share(img, 637, 100, 643, 700, isSeparator), 0.9) << "the separator line";
    for (int x0 : {0, 660}) {
        SCOPED_TRACE(x0);
        EXPECT_GT(share(img, x0, 0, x0 + 620, 40, isSky), 0.5);
        EXPECT_GT(share(img, x0 + 160, 300, x0 + 460, 460, isCarRed), 0.1) << "each half shows its player's car";
        EXPECT_GT(share(img, x0 + 100, 600, x0 + 520, 720, isRoad), 0.8);
    }
    // Two cameras on two grid places, not one picture twice.
    long differ = 0;
    for (int y = 150; y < 720; ++y)
        for (int x = 0; x < 620; ++x) {
            const Rgb p = pixel(img, x, y), q = pixel(img, x + 650, y);
            differ += std::fabs(p.r - q.r) + std::fabs(p.g - q.g) + std::fabs(p.b - q.b) > 0.3f;
        }
    EXPECT_GT(static_cast<double>(differ) / (570.0 * 620), 0.05);
}

TEST_F(RaceWindow, EachQualityLevelDrawsTheRaceDifferently) {
    std::vector<PixelImage> shots;
    for (int q = 1; q <= 3; ++q)
        shots.push_back(race("q" + std::to_string(q), {"--frames", "30", "--quality", std::to_string(q)}));
    for (const auto& s : shots) ASSERT_EQ(s.height, 720);
    for (int a = 0; a < 3; ++a)
        for (int b = a + 1; b < 3; ++b)
            EXPECT_GT(
                differingFraction(shots[static_cast<size_t>(a)], 0, shots[static_cast<size_t>(b)], 0, 720),
                0.002)
                << "levels " << a + 1 << " and " << b + 1;
}

// Stopped from outside (as the window manager's close does through SDL), the game ends its
// frame, shuts down and keeps what the race stored.
TEST_F(RaceWindow, AStopRequestEndsTheRaceCleanly) {
    const auto prefs = dir_ / "prefs.sqlite";
    std::vector<std::string> args = {std::getenv("VEXA_EXE"), "--prefs", prefs.string(), "--scene", "Track01"};
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e)
        if (std::string(*e).rfind("DISPLAY=", 0) != 0) vars.emplace_back(*e);
    vars.push_back("DISPLAY=" + server_->display());
    vars.push_back("LIBGL_ALWAYS_SOFTWARE=1");
    std::vector<char*> envp;
    for (auto& v : vars) envp.push_back(v.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    ASSERT_EQ(::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);

    // Wait for the race to be under way: the race manager stores that a track is running. The
    // game makes the store; looking before it exists would make it here instead.
    bool running = false;
    for (int i = 0; i < 600 && !running; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        running = std::filesystem::exists(prefs) &&
                  vexa::PrefStore::open(prefs, [](const std::string&) {}).getInt("WeAreOnTrack") == 1;
    }
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(running) << "the race never started";
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(vexa::PrefStore::open(prefs).getString("Which_GameMode"), "Arcade");
}

TEST_F(WindowRun, ScreenshotNeedsTheWindow) {
    const ChildResult r = runGame({"--headless", "--frames", "1", "--screenshot", (dir_ / "x.png").string()});
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_NE(r.output.find("--screenshot"), std::string::npos) << r.output;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "x.png"));
}

TEST_F(WindowRun, UnwritableScreenshotIsReportedInOneLine) {
    const auto target = dir_ / "no_such_folder" / "shot.png";
    const ChildResult r = runGame({"--frames", "1", "--screenshot", target.string()});
    EXPECT_EQ(r.status, 1) << r.output;
    EXPECT_NE(r.output.find(target.string()), std::string::npos) << r.output;
}

// Runs everywhere: it needs no X server, only its absence.
TEST(WindowWithoutDisplay, SaysSoInOneLineAndExitsTwo) {
    const char* exe = std::getenv("VEXA_EXE");
    if (!exe) GTEST_SKIP() << "VEXA_EXE is not set";
    const auto prefs =
        std::filesystem::temp_directory_path() / ("vexa_render_nodisplay_" + std::to_string(::getpid()));
    const ChildResult r = runChild(exe, {"--frames", "1", "--prefs", prefs.string()},
                                   {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"});
    std::filesystem::remove(prefs);
    EXPECT_EQ(r.status, 2) << r.output;
    EXPECT_EQ(r.output.rfind("vexa-racer: no display", 0), 0u) << r.output;
    EXPECT_EQ(std::count(r.output.begin(), r.output.end(), '\n'), 1) << r.output;
}

TEST(WindowOptions, BadSizesAndQualitiesAreRefusedBeforeAnyWindowOpens) {
    const char* exe = std::getenv("VEXA_EXE");
    if (!exe) GTEST_SKIP() << "VEXA_EXE is not set";
    struct Case {
        std::vector<std::string> args;
        const char* named;
    };
    const Case cases[] = {
        {{"--size", "big"}, "--size"},
        {{"--size", "1280x"}, "--size"},
        {{"--size", "8x8"}, "--size"},
        {{"--size", "1280x720x2"}, "--size"},
        {{"--quality", "4"}, "--quality"},
        {{"--quality", "0"}, "--quality"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> args = {"--frames", "1"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const ChildResult r = runChild(exe, args, {"DISPLAY", "WAYLAND_DISPLAY"});
        EXPECT_EQ(r.status, 2) << c.args[1] << ": " << r.output;
        EXPECT_NE(r.output.find(c.named), std::string::npos) << r.output;
    }
}

} // namespace
