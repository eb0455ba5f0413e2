// The renderer in this process, in a window on a private Xvfb (Mesa's
// software renderer): what it uploads and keeps on the GPU.
#include <gtest/gtest.h>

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
#include "platform/render/renderer.h"
#include "platform/render/xvfb_server.h"

using namespace vexa;

namespace {

nlohmann::json thing(const std::string& name, float x, const nlohmann::json& mesh) {
    return {{"name", name},
            {"position", {x, 0.5, 0}},
            {"components", {{{"type", "MeshFilter"}, {"mesh", mesh}}, {{"type", "MeshRenderer"}}}}};
}

nlohmann::json camera(const std::string& name, float rectX) {
    return {{"name", name},
            {"position", {0, 0.5, -6}},
            {"components", {{{"type", "Camera"}, {"rect", {rectX, 0, 0.5, 1}}}}}};
}

class RendererInWindow : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        server_ = new vexa_test::XvfbServer;
        if (!server_->start()) return;
        const char* d = std::getenv("DISPLAY");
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
        if (!server_->running()) GTEST_SKIP() << "needs Xvfb: " << server_->failure();
        WindowOptions o;
        o.width = 320;
        o.height = 180;
        o.vsync = false;
        window_ = std::make_unique<Window>(o);
        registerPlatformComponents();
        assets_ = &engine_.addModule(std::make_unique<AssetStore>(VEXA_TEST_DATA));
        renderer_ = &engine_.addModule(std::make_unique<Renderer>(*window_));
        engine_.setFixedFrameTime(1.0 / 60);
    }
    void TearDown() override { engine_.shutdown(); }

    void load(const std::vector<nlohmann::json>& objects) {
        readSceneJson(*assets_, engine_.activeScene(), {{"objects", objects}}, "scene.json");
    }
    const RenderStats& frame() {
        engine_.frame(1.0 / 60);
        return renderer_->stats();
    }

    static inline vexa_test::XvfbServer* server_ = nullptr;
    static inline std::optional<std::string> oldDisplay_;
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
    EXPECT_EQ(s.meshesDrawn, 6) << "three objects seen by each camera";
    EXPECT_EQ(s.meshUploads, 2) << "one ball and one box";
    EXPECT_EQ(s.meshesHeld, 2);
    EXPECT_EQ(frame().meshUploads, 2) << "nothing is sent again";
}

TEST_F(RendererInWindow, AMeshLeavesTheGpuWhenNoObjectHoldsIt) {
    load({thing("Left", -1.5f, kBall), thing("Right", 1.5f, kBall), thing("Box", 0, "box"), camera("P1", 0)});
    EXPECT_EQ(frame().meshesHeld, 2);
    engine_.destroy(*engine_.find("Left"));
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
    EXPECT_EQ(again.meshUploads, 3);
}

} // namespace
