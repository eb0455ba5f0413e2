// The renderer in this process, in a window on a private Xvfb (Mesa's
// software renderer): what it uploads and keeps on the GPU.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/window.h"
#include "platform/assets/asset_store.h"
#include "platform/assets/component_registry.h"
#include "platform/assets/scene_file.h"
#include "platform/core/engine.h"
#include "platform/core/quaternion.h"
#include "platform/render/render_surface.h"
#include "platform/render/renderer.h"
#include "platform/render/scene_lighting.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/camera.h"
#include "platform/render/xvfb_server.h"

using namespace vexa;

namespace {

// The mesh is either a plain name such as "box" or an object with a primitive and its measures.
// Both go unchanged into the MeshFilter of the scene file.
nlohmann::json thing(const std::string& name, float x, const nlohmann::json& mesh) {
    return {{"name", name},
            {"position", {x, 0.5, 0}},
            {"components", {{{"type", "MeshFilter"}, {"mesh", mesh}}, {{"type", "MeshRenderer"}}}}};
}

// The rect covers half the window's width, so rectX 0 gives the left half and 0.5 the right half
// of a split screen.
nlohmann::json camera(const std::string& name, float rectX) {
    return {{"name", name},
            {"position", {0, 0.5, -6}},
            {"components", {{{"type", "Camera"}, {"rect", {rectX, 0, 0.5, 1}}}}}};
}

// The X server is shared by the whole suite, while window, engine and renderer are made anew for
// each test, so that counts of uploads start from nothing.
class RendererInWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = new vexa_test::XvfbServer;
        // A server that did not start is kept all the same, because SetUp asks it for the reason
        // when it skips each test.
        if (!server_->start()) return;
        const char* d = std::getenv("DISPLAY");
        // Copied into a string, because the pointer from getenv may no longer hold once setenv
        // changes the variable. The optional tells an unset variable from an empty one.
        oldDisplay_ = d ? std::optional<std::string>(d) : std::nullopt;
        ::setenv("DISPLAY", server_->display().c_str(), 1);
        ::setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    }
    static void TearDownTestSuite() {
        if (oldDisplay_)
            ::setenv("DISPLAY", oldDisplay_->c_str(), 1);
        else
            ::unsetenv("DISPLAY");
        delete server_;
        server_ = nullptr;
    }
    void SetUp() override {
        // Skipping leaves SetUp here, with the window and the module pointers still null. TearDown
        // runs even so, and therefore touches nothing but the engine.
        if (!server_->running()) GTEST_SKIP() << "needs Xvfb: " << server_->failure();
        WindowOptions o;
        o.width = 320;
        o.height = 180;
        o.vsync = false;
        window_ = std::make_unique<Window>(o);
        registerPlatformComponents();
        // The engine owns its modules; the raw pointers kept here are for the tests' use and must
        // not be deleted.
        assets_ = &engine_.addModule(std::make_unique<AssetStore>(VEXA_TEST_DATA));
        renderer_ = &engine_.addModule(std::make_unique<Renderer>(*window_));
        // The tests read the picture back with captureFrame after the frame has been drawn.
        renderer_->keepLastFrame(true);
        engine_.setFixedFrameTime(1.0 / 60);
    }
    void TearDown() override { engine_.shutdown(); }

    // Adds to the active scene without clearing it. A test that wants a fresh scene must destroy
    // the old root objects and run a frame first.
    void load(const std::vector<nlohmann::json>& objects) {
        readSceneJson(*assets_, engine_.activeScene(), {{"objects", objects}}, "scene.json");
    }
    // Hands out a reference, so tests that compare one frame with a later one copy the result into
    // a RenderStats before running the next.
    const RenderStats& frame() {
        engine_.frame(1.0 / 60);
        return renderer_->stats();
    }

    static inline vexa_test::XvfbServer* server_ = nullptr;
    static inline std::optional<std::string> oldDisplay_;
    // Declared before the engine and so destroyed after it, since the engine's renderer holds a
    // reference to the window.
    std::unique_ptr<Window> window_;
    Engine engine_;
    AssetStore* assets_ = nullptr;
    Renderer* renderer_ = nullptr;
};

const nlohmann::json kBall = {{"primitive", "sphere"}, {"radius", 0.5}};

// Two cameras draw from the one list of the frame; equal shapes are one upload.
TEST_F(RendererInWindow, EqualPrimitivesAreOneGpuMeshForEveryCamera) {
    load({thing("Left", -1.5f, kBall), thing("Right", 1.5f, kBall), thing("Box", 0, "box"), camera("P1", 0),
          camera("P2", 0.5f)});
    const RenderStats s = frame();
    EXPECT_EQ(s.cameras, 2);
    EXPECT_EQ(s.meshesDrawn, 2) << "each camera: the two balls and the box, small and alike, merged";
    EXPECT_EQ(s.meshInstances, 6) << "three objects seen by each camera";
    EXPECT_EQ(s.meshUploads, 2) << "one ball and one box";
    EXPECT_EQ(s.meshesHeld, 2);
    // meshUploads is a running total, not a count per frame, so an unchanged 2 means that the
    // second frame sent nothing.
    EXPECT_EQ(frame().meshUploads, 2) << "nothing is sent again";
}

TEST_F(RendererInWindow, AMeshLeavesTheGpuWhenNoObjectHoldsIt) {
    load({thing("Left", -1.5f, kBall), thing("Right", 1.5f, kBall), thing("Box", 0, "box"), camera("P1", 0)});
    EXPECT_EQ(frame().meshesHeld, 2);
    engine_.destroy(*engine_.find("Left"));
    // Destroying takes effect in the course of a frame. This one lets the object go and the next
    // one is measured.
    frame();
    EXPECT_EQ(frame().meshesHeld, 2) << "the other ball still holds the shape";
    engine_.destroy(*engine_.find("Right"));
    frame();
    const RenderStats s = frame();
    EXPECT_EQ(s.meshesHeld, 1);
    EXPECT_EQ(s.meshesDrawn, 1);
    // The same shape later is built and sent afresh.
    load({thing("Again", 1.5f, kBall)});
    const RenderStats again = frame();
    EXPECT_EQ(again.meshesHeld, 2);
    // Three in all since the start: the first ball, the box and the ball again. The box was still
    // held and is not sent a second time.
    EXPECT_EQ(again.meshUploads, 3);
}

// A body of five pieces in three colours with a wheel of three: as a car is built.
nlohmann::json rigidPart(bool combined) {
    const auto piece = [](const std::string& name, std::vector<float> at, std::vector<float> size,
                          const std::string& colour) {
        return nlohmann::json{{"name", name},
                              {"position", at},
                              {"components",
                               {{{"type", "MeshFilter"}, {"mesh", {{"primitive", "box"}, {"size", size}}}},
                                {{"type", "MeshRenderer"}, {"color", colour}}}}};
    };
    // Positions of the children are relative to the wheel, which has a rotation of its own inside
    // the turned body, so combining has to carry nested transforms through.
    nlohmann::json wheel = {{"name", "Wheel"},
                            {"position", {0.9, -0.3, 0.6}},
                            {"rotation", {20, 0, 0}},
                            {"children",
                             {piece("Tyre", {0, 0, 0}, {0.2, 0.5, 0.5}, "#17181A"),
                              piece("Hub", {0.05, 0, 0}, {0.15, 0.25, 0.25}, "#B8BEC6"),
                              piece("Spoke", {0.1, 0, 0}, {0.05, 0.4, 0.05}, "#4A4E55")}}};
    nlohmann::json body = {{"name", "Body"},
                           {"position", {0, 0.3, 0}},
                           {"rotation", {0, 30, 0}},
                           {"children",
                            {piece("Chassis", {0, 0, 0}, {1.6, 0.4, 2.6}, "#D8392B"),
                             piece("Cabin", {0, 0.4, -0.3}, {1.3, 0.4, 1.4}, "#1B2330"),
                             piece("Roof", {0, 0.62, -0.3}, {1.35, 0.06, 1.2}, "#D8392B"),
                             piece("Stripe", {0, 0.21, 0.8}, {0.3, 0.02, 1}, "#F4F4F0"),
                             piece("Bumper", {0, -0.1, 1.32}, {1.6, 0.12, 0.1}, "#F4F4F0"), wheel}}};
    if (combined) {
        body["components"] = {{{"type", "MeshCombiner"}}};
        // Index 5 is the wheel, which stands after the five pieces of the body; a piece added
        // before it would move the index. Its own combiner keeps it a separate mesh that can still
        // turn.
        body["children"][5]["components"] = {{{"type", "MeshCombiner"}}};
    }
    return body;
}

nlohmann::json fullCamera() {
    return {{"name", "Camera"},
            {"position", {0, 1.5, -4}},
            {"rotation", {15, 0, 0}},
            {"components", {{{"type", "Camera"}}}}};
}

// A rigid part draws one mesh per material (its colours are in the vertices) and looks as before.
TEST_F(RendererInWindow, ACombinedPartDrawsOneMeshPerMaterialAndLooksTheSame) {
    renderer_->setBatching(false); // which would merge the pieces as they are drawn
    load({rigidPart(false), fullCamera()});
    // Five pieces of the body and three of the wheel, with batching off so that this count is not
    // already reduced.
    EXPECT_EQ(frame().meshesDrawn, 8) << "every piece on its own";
    const PixelImage pieces = renderer_->captureFrame();
    for (GameObject* o : engine_.activeScene().rootObjects()) engine_.destroy(*o);
    // Runs the frame in which the destroyed objects go; otherwise the loose pieces would still be
    // there beside the combined part.
    frame();

    load({rigidPart(true), fullCamera()});
    const RenderStats s = frame();
    EXPECT_EQ(s.meshesDrawn, 2) << "the body and the wheel, which turns on its own";
    const PixelImage merged = renderer_->captureFrame();
    ASSERT_EQ(merged.rgba.size(), pieces.rgba.size());
    long differ = 0, body = 0;
    for (size_t i = 0; i < merged.rgba.size(); i += 4) {
        int most = 0;
        // Takes the largest difference among red, green and blue and leaves alpha out. For (100,
        // 50, 50) against (120, 50, 80) it is 30, which is over 24 and counts as one differing
        // pixel.
        for (size_t c = 0; c < 3; ++c)
            most = std::max(most, std::abs(merged.rgba[i + c] - pieces.rgba[i + c]));
        differ += most > 24;
        body += merged.rgba[i] > 150 && merged.rgba[i + 1] < 90; // the red of the chassis and roof
    }
    // Of the 320 x 180 = 57600 pixels, more than 1152 must be red, so two empty pictures cannot
    // pass as alike. Fewer than 115 may differ.
    EXPECT_GT(body, static_cast<long>(merged.rgba.size() / 4 / 50)) << "the body is in the picture";
    EXPECT_LT(differ, static_cast<long>(merged.rgba.size() / 4 / 500))
        << "at most an edge pixel here and there";
}

// At the fastest level the world is drawn at part of the window's size and stretched over all of it;
// the sky, drawn after the solid meshes, fills only what they left uncovered.
TEST_F(RendererInWindow, TheFastestLevelDrawsTheWorldSmallerAndStretchesItOverTheWindow) {
    load({rigidPart(true), fullCamera()});
    // Draws one frame at the given level, checks its picture and hands the stats back, so the same
    // demands are made of the small and the full-size world.
    const auto look = [&](int level) {
        renderer_->setQualityLevel(level);
        const RenderStats s = frame();
        const PixelImage img = renderer_->captureFrame();
        long red = 0, black = 0, skyTop = 0;
        for (size_t i = 0; i < img.rgba.size(); i += 4) {
            const int r = img.rgba[i], g = img.rgba[i + 1], b = img.rgba[i + 2];
            red += r > 150 && g < 90;
            black += r + g + b < 30;
            skyTop += i < static_cast<size_t>(img.width) * 4 * 10 && b > r && b > 100; // the top ten rows
        }
        // The captured picture has the size of the window even when the world was drawn smaller.
        EXPECT_EQ(img.width, 320);
        EXPECT_EQ(img.height, 180);
        EXPECT_GT(red, 320 * 180 / 50) << "level " << level << ": the body is in the picture";
        // A world picture that was not stretched over the whole window would leave black pixels at
        // its edges.
        EXPECT_EQ(black, 0) << "level " << level << ": nothing is left undrawn";
        EXPECT_EQ(skyTop, 320 * 10) << "level " << level << ": sky above the body";
        return s;
    };
    const RenderStats fast = look(1);
    // Half the window in each direction, so a quarter of its pixels.
    EXPECT_EQ(fast.worldWidth, 160);
    EXPECT_EQ(fast.worldHeight, 90);
    // Level 3 follows level 1 in the same renderer, so this also covers going back from the small
    // size to the full one.
    const RenderStats best = look(3);
    EXPECT_EQ(best.worldWidth, 320);
    EXPECT_EQ(best.worldHeight, 180);
}


// Meshes drawn alike go out as one draw each, at every level: small ones merged, larger equal ones
// instanced. The picture is the one drawn mesh by mesh.
TEST_F(RendererInWindow, MeshesDrawnAlikeAreOneDrawAndLookTheSame) {
    const nlohmann::json wheel = {{"primitive", "cylinder"}, {"radius", 0.4}, {"height", 0.3}, {"segments", 14}};
    const auto piece = [](const std::string& name, std::vector<float> at, std::vector<float> rotation,
                          std::vector<float> scale, const nlohmann::json& mesh, const nlohmann::json& look) {
        // A copy of the given look, to which the component type is added; the looks themselves are
        // shared by several pieces and stay as they are.
        nlohmann::json renderer = look;
        renderer["type"] = "MeshRenderer";
        return nlohmann::json{{"name", name},
                              {"position", at},
                              {"rotation", rotation},
                              {"scale", scale},
                              {"components", {{{"type", "MeshFilter"}, {"mesh", mesh}}, renderer}}};
    };
    // The finest mesh of the scene, standing for the larger equal ones that are instanced instead
    // of merged.
    const nlohmann::json ball = {{"primitive", "sphere"}, {"radius", 0.5}, {"segments", 24}, {"rings", 16}};
    const nlohmann::json black = {{"color", "#17181A"}}, red = {{"color", "#D8392B"}},
                         blue = {{"color", "#3A7BD5"}}, asphalt = {{"texture", "asphalt"}};
    // Eleven meshes that make five groups. A scale of -1 turns the winding of the triangles round,
    // so the mirrored wheel cannot share a draw with the others, though its shape and colour are
    // the same.
    load({piece("Block", {2.4, 0.3, 1}, {0, 25, 0}, {0.5, 0.5, 0.5}, "box", black),
          piece("Ball1", {-1.3, 1.5, 3}, {0, 0, 0}, {1, 1, 1}, ball, blue),
          piece("Ball2", {1.3, 1.6, 3}, {30, 0, 0}, {1, 0.8, 1}, ball, blue),
          piece("W1", {-1.5, 0.4, 0}, {0, 0, 90}, {1, 1, 1}, wheel, black),
          piece("W2", {-0.5, 0.4, 0.5}, {20, 0, 90}, {1, 1, 1}, wheel, black),
          piece("W3", {0.5, 0.4, 0.5}, {40, 0, 90}, {1, 1, 1}, wheel, black),
          piece("W4", {1.5, 0.4, 0}, {60, 0, 90}, {1, 1.2, 1}, wheel, black),
          piece("Mirrored", {0, 1.2, 1}, {0, 30, 90}, {-1, 1, 1}, wheel, black),
          piece("Red", {0, 0.4, -1}, {0, 0, 90}, {1, 1, 1}, wheel, red),
          piece("Slab1", {-1, 0, 2}, {0, 10, 0}, {1, 1, 1}, "box", asphalt),
          piece("Slab2", {1, 0, 2}, {0, -10, 0}, {2, 0.5, 1}, "box", asphalt), fullCamera()});
    for (int level : {1, 3}) {
        renderer_->setQualityLevel(level);
        // The same scene is drawn with batching off and then on at the same level, so any
        // difference between the two pictures comes from batching.
        renderer_->setBatching(false);
        const RenderStats each = frame();
        const PixelImage apart = renderer_->captureFrame();
        renderer_->setBatching(true);
        const RenderStats batched = frame();
        const PixelImage together = renderer_->captureFrame();
        EXPECT_EQ(each.meshesDrawn, 11) << "level " << level;
        EXPECT_EQ(batched.meshesDrawn, 5) << "level " << level
                                          << ": the four black wheels with the black block, the mirrored "
                                             "wheel, the red one, the slabs, the two balls";
        EXPECT_EQ(batched.meshInstances, 11);
        // Batching may change the number of draws, but must neither drop triangles nor send some
        // twice.
        EXPECT_EQ(batched.triangles, each.triangles);
        ASSERT_EQ(together.rgba.size(), apart.rgba.size());
        long differ = 0, tyre = 0, balls = 0;
        // Compares every byte, alpha included, with no tolerance, unlike the test of combined
        // parts.
        for (size_t i = 0; i < apart.rgba.size(); ++i) differ += together.rgba[i] != apart.rgba[i];
        for (size_t i = 0; i < apart.rgba.size(); i += 4) {
            // The black paint is 23 + 24 + 26 = 73 as a sum of its channels, which is under the 90
            // taken as dark.
            tyre += apart.rgba[i] + apart.rgba[i + 1] + apart.rgba[i + 2] < 90;
            balls += apart.rgba[i + 2] > apart.rgba[i] + 60;
        }
        EXPECT_GT(tyre, 320 * 180 / 40) << "level " << level << ": the wheels are in the picture";
        EXPECT_GT(balls, 320 * 180 / 100) << "level " << level << ": the balls are in the picture";
        EXPECT_EQ(differ, 0) << "level " << level << ": the same pixels";
    }
}


// A matte surface has no sun highlight at the best level and is otherwise lit as a shiny one: per
// vertex is exact on a flat face. At the fastest level, which draws no highlights, the two are alike.
TEST_F(RendererInWindow, AMatteSurfaceHasNoHighlightAndIsOtherwiseLitTheSame) {
    const auto slab = [](bool specular) {
        const nlohmann::json filter = {{"type", "MeshFilter"},
                                       {"mesh", {{"primitive", "box"}, {"size", {30, 0.1, 30}}}}};
        const nlohmann::json look = {{"type", "MeshRenderer"}, {"color", "#8C8C8C"}, {"specular", specular}};
        return nlohmann::json{{"name", "Slab"}, {"components", {filter, look}}};
    };
    // Looking down the sun's reflection off the slab, so its highlight is in the middle of the picture.
    const nlohmann::json eye = {{"name", "Eye"},
                                {"position", {-2.1, 4.8, 2.7}},
                                {"rotation", {54.6, 142.1, 0}},
                                {"components", {{{"type", "Camera"}}}}};
    // Clears the scene, loads the slab with or without its highlight and draws it at the given
    // level. The two pictures compared later differ in that one flag.
    const auto picture = [&](bool specular, int level) {
        for (GameObject* o : engine_.activeScene().rootObjects()) engine_.destroy(*o);
        frame(); // the destroyed objects go
        load({slab(specular), eye});
        renderer_->setQualityLevel(level);
        frame();
        return renderer_->captureFrame();
    };
    for (int level : {3, 1}) {
        const PixelImage shiny = picture(true, level), matte = picture(false, level);
        ASSERT_EQ(shiny.rgba.size(), matte.rgba.size());
        long highlight = 0, brighterMatte = 0;
        for (size_t i = 0; i < shiny.rgba.size(); i += 4) {
            const int s = shiny.rgba[i] + shiny.rgba[i + 1] + shiny.rgba[i + 2];
            const int m = matte.rgba[i] + matte.rgba[i + 1] + matte.rgba[i + 2];
            // Both values are sums of three channels, so 60 is about 20 levels in each. The 6
            // below leaves about 2 per channel for rounding between lighting per vertex and per
            // pixel.
            highlight += s > m + 60;
            brighterMatte += m > s + 6;
        }
        if (level == 3)
            EXPECT_GT(highlight, 320 * 180 / 100) << "the shiny slab shows the sun";
        else
            EXPECT_EQ(highlight, 0) << "no highlights at the fastest level";
        EXPECT_EQ(brighterMatte, 0) << "level " << level << ": the same light without the highlight";
    }
}

// A frame goes to the window when the next one is drawn (the renderer draws it on meanwhile), and
// the last one when the renderer shuts down: every frame is shown once, in order.
TEST_F(RendererInWindow, EachFrameIsShownOnceWhenTheNextIsDrawnAndTheLastAtShutdown) {
    // Passes everything on to the real window and counts the presents on the way, so the renderer
    // behaves as usual while the test sees when a frame is shown.
    struct Counting : RenderSurface {
        RenderSurface& window;
        int presents = 0;
        explicit Counting(RenderSurface& w) : window(w) {}
        int drawableWidth() const override { return window.drawableWidth(); }
        int drawableHeight() const override { return window.drawableHeight(); }
        void present() override {
            ++presents;
            window.present();
        }
    } surface(*window_);
    // Declared after the surface and so destroyed before it, because the renderer in this engine
    // keeps a reference to the surface.
    Engine engine;
    Renderer& renderer = engine.addModule(std::make_unique<Renderer>(surface));
    engine.frame(1.0 / 60);
    EXPECT_EQ(surface.presents, 0) << "the first frame waits for the second";
    engine.frame(1.0 / 60);
    engine.frame(1.0 / 60);
    // Three frames drawn and two shown: each call has presented the frame before it, and the third
    // is still waiting.
    EXPECT_EQ(surface.presents, 2);
    renderer.shutdown();
    EXPECT_EQ(surface.presents, 3) << "the last frame is shown too";
    // Shutting down twice must do no harm, as no frame is left waiting after the first time.
    renderer.shutdown();
    EXPECT_EQ(surface.presents, 3) << "and only once";
}

// A combined part far away draws its coarse mesh, a little nearer its medium one; near, its full one.
TEST_F(RendererInWindow, APartAFewPixelsSmallDrawsItsCoarseMesh) {
    // The rounded edges give the mesh many triangles, so there is something for the medium and
    // coarse versions to leave out.
    const nlohmann::json round = {{"primitive", "roundedBox"}, {"size", {1.6, 0.5, 2.6}}, {"radius", 0.1}};
    const auto part = [&](float z) {
        return nlohmann::json{
            {"name", "Part"},
            {"position", {0, 0.3, z}},
            {"rotation", {0, 30, 0}},
            {"components", {{{"type", "MeshCombiner"}}}},
            {"children",
             {{{"name", "Body"},
               {"components",
                {{{"type", "MeshFilter"}, {"mesh", round}}, {{"type", "MeshRenderer"}, {"color", "#D8392B"}}}}}}}};
    };
    // Without fog there is no draw distance, so the farthest part is not left out before its
    // coarse mesh can be drawn.
    const nlohmann::json clear = {{"name", "Sun"}, {"components", {{{"type", "SceneLighting"}, {"fog", false}}}}};
    // Shows the part alone at one distance, then empties the scene for the next call. The camera
    // stands at z = -4, so 0, 35 and 60 put the part about 4, 39 and 64 units away.
    const auto look = [&](float z, bool coarse) {
        load({part(z), fullCamera(), clear});
        const RenderStats s = frame();
        EXPECT_EQ(s.coarseMeshes, coarse ? 1 : 0) << "at " << z;
        EXPECT_EQ(s.meshesDrawn, 1) << "at " << z;
        const PixelImage img = renderer_->captureFrame();
        for (GameObject* o : engine_.activeScene().rootObjects()) engine_.destroy(*o);
        frame();
        // Both are returned as copies, as the stats and the picture must outlast the later frames
        // they are compared with.
        return std::pair{s, img};
    };
    const auto [near, nearPicture] = look(0, false);
    const auto [middle, middlePicture] = look(35, false);
    const auto [far, farPicture] = look(60, true);
    EXPECT_EQ(near.mediumMeshes, 0);
    // Medium meshes are counted apart from coarse ones: at this distance coarseMeshes has already
    // been checked to be 0.
    EXPECT_EQ(middle.mediumMeshes, 1) << "a few pixels more: the medium one";
    EXPECT_LT(middle.triangles * 2, near.triangles);
    EXPECT_LT(far.triangles, middle.triangles);
    EXPECT_LT(far.triangles * 4, near.triangles);
    long red = 0;
    for (size_t i = 0; i < farPicture.rgba.size(); i += 4)
        red += farPicture.rgba[i] > 150 && farPicture.rgba[i + 1] < 90;
    EXPECT_GT(red, 0) << "the far part is in the picture";
}


// A large mesh draws only its chunks in view: half a long strip behind the camera is left out,
// in one draw of the half ahead; seen whole, it is one draw of all of it.
TEST_F(RendererInWindow, ALargeMeshDrawsOnlyItsChunksInView) {
    Mesh strip;
    // Makes 401 rows of two vertices, a quarter of a unit apart, for a strip from z = 0 to z =
    // 100. Row i holds vertices 2i and 2i + 1.
    for (int i = 0; i <= 400; ++i) {
        const float z = static_cast<float>(i) / 4;
        strip.vertices.insert(strip.vertices.end(), {{-1, 0, z}, {1, 0, z}});
        strip.normals.insert(strip.normals.end(), {Vector3::up(), Vector3::up()});
    }
    // Each pair of neighbouring rows gives two triangles, 800 in all, wound so that their fronts
    // face up like the normals. The first two are (0, 2, 1) and (1, 2, 3).
    for (uint32_t i = 0; i < 400; ++i)
        strip.triangles.insert(strip.triangles.end(), {2 * i, 2 * i + 2, 2 * i + 1, 2 * i + 1, 2 * i + 2, 2 * i + 3});
    GameObject& road = engine_.createObject("Road");
    road.addComponent<MeshFilter>().mesh = std::make_shared<const Mesh>(std::move(strip));
    road.addComponent<MeshRenderer>();
    engine_.createObject("Sun").addComponent<SceneLighting>().fog = false; // no draw distance
    GameObject& eye = engine_.createObject("Camera");
    eye.addComponent<Camera>();
    // The position is set before lookAt, which turns the camera from where it stands towards the
    // target.
    const auto view = [&](Vector3 at, Vector3 target) {
        eye.transform().setPosition(at);
        eye.transform().lookAt(target);
        return frame();
    };
    // From high up and behind the near end the whole strip is in view, so all 800 triangles must
    // be drawn.
    const RenderStats whole = view({0, 40, -30}, {0, 0, 50});
    EXPECT_EQ(whole.meshesDrawn, 1);
    EXPECT_EQ(whole.triangles, 800);
    const RenderStats ahead = view({0, 1, 50}, {0, 0, 100});
    EXPECT_EQ(ahead.meshesDrawn, 1);
    // About 400 triangles lie ahead of z = 50. The bounds are loose because whole chunks are kept
    // or left out, so one that reaches across the edge of the view is drawn in full.
    EXPECT_GT(ahead.triangles, 300);
    EXPECT_LT(ahead.triangles, 600) << "the half behind the camera is left out";
}

} // namespace

// A camera that draws the sky is cleared to the horizon colour, all the sky shows below the horizon,
// and the sky is drawn only above: looking level, the lower half is that colour and the upper half
// the sky's rising gradient; looking steeply down, all of it is that colour and no sky is drawn.
TEST_F(RendererInWindow, TheSkyIsDrawnOnlyAboveTheHorizonOverTheHorizonColour) {
    const nlohmann::json lighting = {{"name", "Lighting"},
                                     {"components",
                                      {{{"type", "SceneLighting"},
                                        {"sunDirection", {0, -1, 0}}, // overhead: no glow at the horizon
                                        {"horizonColor", "#E08040"},
                                        {"skyColor", "#2050E0"}}}}};
    // Starts at a value no frame can report, so a count that was never taken is not mistaken for
    // "no sky".
    int skies = -1;
    load({lighting, {{"name", "Camera"}, {"position", {0, 2, 0}}, {"components", {{{"type", "Camera"}}}}}});
    const auto look = [&](float pitchDown) {
        engine_.find("Camera")->transform().setRotation(Quaternion::euler(pitchDown, 0, 0));
        // Kept outside the lambda, which returns the picture, so that each call can be checked for
        // both.
        skies = frame().skies;
        return renderer_->captureFrame();
    };
    const auto pixel = [](const PixelImage& img, int x, int y) {
        // Rows are stored from the top, four bytes to a pixel: x 160 in row 140 of a picture 320
        // wide begins at byte (140 * 320 + 160) * 4 = 179840.
        const size_t i = (static_cast<size_t>(y) * img.width + x) * 4;
        return std::array<int, 3>{img.rgba[i], img.rgba[i + 1], img.rgba[i + 2]};
    };
    // The same three bytes as the horizonColor given above. The comparison is exact, so the colour
    // must reach the picture unaltered.
    const std::array<int, 3> horizon{0xE0, 0x80, 0x40};
    const PixelImage level = look(0);
    // For a level camera the horizon lies across the middle, at row 90 of 180, so these three rows
    // are all below it.
    for (const int y : {100, 140, 179}) EXPECT_EQ(pixel(level, 160, y), horizon) << "row " << y;
    const std::array<int, 3> top = pixel(level, 160, 0);
    EXPECT_GT(top[2], top[0]) << "the sky above is bluer than the horizon";
    EXPECT_EQ(skies, 1);
    // Tilted 80 degrees down, the horizon lies far above the top edge of the view, so even row 0
    // shows the plain colour.
    const PixelImage down = look(80);
    for (const int y : {0, 90, 179}) EXPECT_EQ(pixel(down, 160, y), horizon) << "row " << y;
    EXPECT_EQ(skies, 0) << "no sky drawn where none can show";
}
