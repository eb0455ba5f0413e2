#include "platform/render/renderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <epoxy/gl.h>
#include <set>
#include <string>
#include <utility>

#include "platform/core/engine.h"
#include "platform/render/blob_shadow.h"
#include "platform/render/camera.h"
#include "platform/render/draw_batches.h"
#include "platform/render/draw_list.h"
#include "platform/render/effect_geometry.h"
#include "platform/render/frame_target.h"
#include "platform/render/gl_program.h"
#include "platform/render/gpu_mesh_cache.h"
#include "platform/render/gpu_textures.h"
#include "platform/render/instance_buffer.h"
#include "platform/render/merged_meshes.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/png_file.h"
#include "platform/render/program_uniforms.h"
#include "platform/render/quality_settings.h"
#include "platform/render/render_overlay.h"
#include "platform/render/render_shaders.h"
#include "platform/render/render_surface.h"
#include "platform/render/scene_lighting.h"
#include "platform/render/sky_region.h"
#include "platform/render/stream_buffer.h"
#include "platform/render/trail.h"
#include "platform/render/viewport.h"

namespace vexa {

namespace {

constexpr float kShadowLift = 0.003f; // units above the ground, against z-fighting
// A mesh with simpler versions draws its coarse one where its bounding sphere's radius spans fewer
// pixels than this in every camera (rounded edges and round wheels are then a fraction of a pixel),
// and its medium one below the second bound (its facets then a pixel or two long).
constexpr float kCoarseBelowPixels = 4, kMediumBelowPixels = 10;

void blendOver() {
    glEnable(GL_BLEND);
    // Colour blends over; the picture's alpha stays opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
}

// A mesh of the frame with what every camera needs of it, found once.
struct FrameItem {
    MeshDraw draw;
    const GpuMeshCache::Entry* gpu = nullptr;
    Vector3 centre;
    float radius = 0;
    GLuint texture = 0;
    float normal[9];
    bool mirrored = false; // a mirroring scale turns the winding round
    // The camera's runs of visible chunks of a chunked mesh (in Impl::runs); none: the whole mesh.
    uint32_t runFirst = 0, runCount = 0;
};
using CameraItems = std::vector<std::pair<float, const FrameItem*>>; // distance, item

// What the last draw left set, so the next one sends only what differs.
struct DrawState {
    const GlProgram* program = nullptr;
    GLuint texture = ~0u, vertexArray = ~0u;
    int textured = -1, lit = -1, mirrored = -1; // of the program in use
};

// Meshes up to this size drawn alike are merged into one draw rather than instanced: placing their
// corners on the CPU costs less than a draw's set-up.
constexpr int kMergeBelowTriangles = 512;

// A camera as the choice of coarse meshes sees it.
struct CoarseView {
    Vector3 position;
    float pixels = 0; // pixels per unit of size at one unit of distance
};

// Everything one camera needs from the frame.
struct CameraPass {
    Matrix4x4 viewProjection;
    Vector3 position, right, up;
    Frustum frustum;
    float drawDistance = 0;
};

} // namespace

struct Renderer::Impl {
    // Meshes with the sun's highlights, and plain ones (lit per vertex) for matte surfaces and the
    // fastest quality level; each also instanced, for equal meshes drawn alike in one draw.
    GlProgram meshProgram, plainMeshProgram, instancedMeshProgram, instancedPlainMeshProgram, effectProgram,
        skyProgram;
    MeshUniforms meshUniforms, plainMeshUniforms, instancedMeshUniforms, instancedPlainMeshUniforms;
    EffectUniforms effectUniforms;
    SkyUniforms skyUniforms;
    bool highlights = true; // this frame's quality level draws sun highlights
    bool batching = true;
    std::vector<DrawBatchKey> batchKeys;
    DrawBatches batches;
    InstanceBuffer instances;     // the placements of the batches drawn instanced
    MergedMeshes merged;          // the corners of the batches drawn merged
    std::vector<std::pair<size_t, size_t>> mergedRanges; // per batch: first index, index count
    std::vector<CoarseView> views;
    std::vector<std::pair<uint32_t, uint32_t>> runs; // first index, index count; this camera's
    GpuMeshCache meshes;
    GpuTextures textures;
    FrameTarget target; // the picture at the window's size
    FrameTarget world;  // the world below the window's size, at a render scale under 1
    StreamBuffer effects;
    GLuint skyVao = 0, skyVbo = 0;
    uint64_t frame = 0;
    std::set<std::string, std::less<>> missingTextures; // named once in the log
    // The frame's contents, gathered once for all cameras; kept to reuse their storage.
    DrawList list;
    std::vector<FrameItem> items;
    std::vector<EffectVertex> ground, over, glow;
    CameraItems solid, blended;

    Impl()
        : meshProgram("mesh", shaders::kMeshVertex,
                      std::string(shaders::kSpecularDefine) + shaders::kMeshFragment),
          plainMeshProgram("plain mesh", std::string(shaders::kVertexLightingDefine) + shaders::kMeshVertex,
                           std::string(shaders::kVertexLightingDefine) + shaders::kMeshFragment),
          instancedMeshProgram("instanced mesh", std::string(shaders::kInstancedDefine) + shaders::kMeshVertex,
                               std::string(shaders::kSpecularDefine) + shaders::kMeshFragment),
          instancedPlainMeshProgram(
              "instanced plain mesh",
              std::string(shaders::kInstancedDefine) + shaders::kVertexLightingDefine + shaders::kMeshVertex,
              std::string(shaders::kVertexLightingDefine) + shaders::kMeshFragment),
          effectProgram("effect", shaders::kEffectVertex, shaders::kEffectFragment),
          skyProgram("sky", shaders::kSkyVertex, shaders::kSkyFragment), meshUniforms(meshProgram),
          plainMeshUniforms(plainMeshProgram), instancedMeshUniforms(instancedMeshProgram),
          instancedPlainMeshUniforms(instancedPlainMeshProgram), effectUniforms(effectProgram),
          skyUniforms(skyProgram) {
        effects.create();
        merged.create();
        instances.create();
        // The sky's polygon, refilled for every camera: a corner's place, then its view ray.
        glGenVertexArrays(1, &skyVao);
        glGenBuffers(1, &skyVbo);
        glBindVertexArray(skyVao);
        glBindBuffer(GL_ARRAY_BUFFER, skyVbo);
        constexpr auto skyStride = static_cast<GLsizei>(sizeof(SkyVertex));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, skyStride, reinterpret_cast<void*>(offsetof(SkyVertex, x)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, skyStride,
                              reinterpret_cast<void*>(offsetof(SkyVertex, ray)));
        glBindVertexArray(0);
        for (const GlProgram* p :
             {&meshProgram, &plainMeshProgram, &instancedMeshProgram, &instancedPlainMeshProgram, &effectProgram}) {
            p->use();
            glUniform1i(p->uniform("uTexture"), 0);
        }
    }
    ~Impl() {
        effects.destroy();
        merged.destroy();
        instances.destroy();
        if (skyVbo) glDeleteBuffers(1, &skyVbo);
        if (skyVao) glDeleteVertexArrays(1, &skyVao);
    }

    // The program that draws a mesh, and its uniforms: with highlights where the frame and the mesh have them.
    std::pair<const GlProgram*, const MeshUniforms*> programFor(bool instanced, bool specular) const {
        const bool shiny = highlights && specular;
        if (instanced)
            return shiny ? std::pair{&instancedMeshProgram, &instancedMeshUniforms}
                         : std::pair{&instancedPlainMeshProgram, &instancedPlainMeshUniforms};
        return shiny ? std::pair{&meshProgram, &meshUniforms} : std::pair{&plainMeshProgram, &plainMeshUniforms};
    }
    // The passes of a frame, in the order draw() runs them.
    void beginFrame(FrameTarget& into, int width, int height, int samples);
    FrameLight gatherScene(Engine& e, const QualityProfile& quality, RenderStats& stats);
    void chooseCoarse(int width, int height, RenderStats& stats);
    void buildGroundEffects(const GroundProbe& probe, const QualityProfile& quality, RenderStats& stats);
    void drawCamera(const Camera& cam, int width, int height, const FrameLight& light, RenderStats& stats);
    CameraPass beginCamera(const Camera& cam, const CameraViewport& vp, const FrameLight& light);
    void drawSky(const CameraPass& pass, Color zenith, const FrameLight& light, RenderStats& stats);
    void sortMeshes(const CameraPass& pass, RenderStats& stats);
    // False when no chunk of a chunked mesh is in view.
    bool findRuns(FrameItem& it, const CameraPass& pass);
    // Solid meshes draw with blending off and depth writes on; see-through ones with both as set.
    void drawMeshes(const CameraItems& visible, const CameraPass& pass, const FrameLight& light,
                    RenderStats& stats);
    // Batched: meshes drawn alike go out as one draw, merged or instanced (solid meshes only, where
    // the order among them changes no pixel).
    void drawItems(const CameraItems& visible, bool batched, RenderStats& stats);
    void setCameraUniforms(const GlProgram& program, const MeshUniforms& mu, const CameraPass& pass,
                           const FrameLight& light);
    void drawOne(const FrameItem& it, DrawState& state, RenderStats& stats);
    void drawInstanced(const FrameItem& first, size_t count, size_t firstInstance, DrawState& state,
                       RenderStats& stats);
    void drawMerged(const FrameItem& first, size_t count, std::pair<size_t, size_t> range, DrawState& state,
                    RenderStats& stats);
    // Binds `vertexArray`, the item's own when 0.
    void useFor(const FrameItem& it, bool instanced, DrawState& state, GLuint vertexArray = 0);
    void drawEffects(const CameraPass& pass, const FrameLight& light, RenderStats& stats);
};

Renderer::Renderer(RenderSurface& surface) : surface_(surface) {
    if (epoxy_gl_version() < (epoxy_is_desktop_gl() ? 33 : 30))
        throw RenderError("the renderer needs OpenGL 3.3 or OpenGL ES 3.0");
    const auto text = [](GLenum e) {
        const auto* s = reinterpret_cast<const char*>(glGetString(e));
        return std::string(s ? s : "?");
    };
    glRenderer_ = text(GL_RENDERER);
    glDescription_ = text(GL_VERSION) + ", " + glRenderer_;
    impl_ = std::make_unique<Impl>();
}

Renderer::~Renderer() = default;

void Renderer::attach(Engine& engine) {
    engine_ = &engine;
}

void Renderer::shutdown() {
    presentPendingFrame();
    impl_.reset();
}

void Renderer::presentPendingFrame() {
    if (!presentPending_) return;
    presentPending_ = false;
    surface_.present();
}

void Renderer::setQualityLevel(int level) {
    if (QualitySettings* q = engine_ ? engine_->findModule<QualitySettings>() : nullptr) q->setLevel(level);
    localQuality_ = qualityProfile(level).level;
}

void Renderer::setBatching(bool on) {
    if (impl_) impl_->batching = on;
}

int Renderer::qualityLevel() const {
    if (const QualitySettings* q = engine_ ? engine_->findModule<QualitySettings>() : nullptr)
        return q->level();
    return localQuality_;
}

void Renderer::addOverlay(RenderOverlay& overlay) {
    if (std::find(overlays_.begin(), overlays_.end(), &overlay) == overlays_.end())
        overlays_.push_back(&overlay);
}

void Renderer::removeOverlay(RenderOverlay& overlay) {
    std::erase(overlays_, &overlay);
}

void Renderer::requestScreenshot(std::filesystem::path file) {
    screenshotFile_ = std::move(file);
}

PixelImage Renderer::captureFrame() const {
    if (!impl_) return {};
    if (lastFrame_.went == FrameWent::straightToWindow) return keptFrame_;
    return impl_->target.read();
}

void Renderer::Impl::beginFrame(FrameTarget& into, int width, int height, int samples) {
    // An off-screen picture at this size, cleared.
    into.ensure(width, height, samples);
    into.bind();
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(0, 0, 0, 1); // what no camera covers stays black
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glFrontFace(GL_CW); // the engine's fronts are clockwise; the view's z flip keeps them so on screen
    glCullFace(GL_BACK);
}

FrameLight Renderer::Impl::gatherScene(Engine& e, const QualityProfile& quality, RenderStats& stats) {
    // Geometry nobody holds any more (objects destroyed, a scene unloaded) leaves the GPU.
    meshes.collect();
    list.gather(e, quality.detail);
    static const SceneLighting kDefaultLighting;
    const FrameLight light = frameLight(list.lighting ? *list.lighting : kDefaultLighting, quality);

    items.clear();
    for (MeshDraw& d : list.meshes) {
        const GpuMeshCache::Entry* gpu = meshes.get(d.mesh, frame);
        if (!gpu) continue;
        FrameItem it;
        it.draw = std::move(d);
        it.gpu = gpu;
        transformSphere(it.draw.model, gpu->centre, gpu->radius, it.centre, it.radius);
        it.mirrored = normalMatrix(it.draw.model, it.normal) < 0;
        const std::string& tex = *it.draw.texture;
        if (!tex.empty()) {
            it.texture = textures.find(tex);
            if (!it.texture && missingTextures.insert(tex).second)
                e.log().warn("renderer: no texture '" + tex + "' (object '" + it.draw.object->name +
                             "'); drawing its plain colour");
        }
        items.push_back(std::move(it));
    }
    stats.meshUploads = static_cast<int>(meshes.uploads());
    stats.meshesHeld = static_cast<int>(meshes.size());
    return light;
}

void Renderer::Impl::chooseCoarse(int width, int height, RenderStats& stats) {
    // Every camera that shows something.
    views.clear();
    for (const Camera* cam : list.cameras) {
        const CameraViewport vp = cameraViewport(cam->rect, width, height);
        if (vp.visible.empty() || vp.full.empty()) continue;
        const float halfFov = std::clamp(cam->fieldOfView, 1.0f, 179.0f) * 0.5f * 3.14159265f / 180;
        views.push_back({cam->transform().position(), 0.5f * static_cast<float>(vp.full.height) / std::tan(halfFov)});
    }
    for (FrameItem& it : items) {
        if (!it.draw.coarse && !it.draw.medium) continue;
        float pixels = 0; // the radius on screen, in the camera where it is largest
        for (const CoarseView& v : views) {
            const float dist = (it.centre - v.position).magnitude();
            pixels = std::max(pixels, dist > it.radius ? it.radius * v.pixels / dist : kMediumBelowPixels);
        }
        const std::shared_ptr<const Mesh>& simpler = pixels < kCoarseBelowPixels && it.draw.coarse ? it.draw.coarse
                                                     : pixels < kMediumBelowPixels                 ? it.draw.medium
                                                                                                   : nullptr;
        if (!simpler) continue;
        if (const GpuMeshCache::Entry* gpu = meshes.get(simpler, frame)) {
            it.gpu = gpu;
            ++(simpler == it.draw.coarse ? stats.coarseMeshes : stats.mediumMeshes);
        }
    }
}

void Renderer::Impl::buildGroundEffects(const GroundProbe& probe, const QualityProfile& quality,
                                        RenderStats& stats) {
    // Trails and shadows, the same for every camera.
    ground.clear();
    for (const Trail* t : list.trails) appendTrailStrip(ground, *t);
    stats.trailTriangles = static_cast<int>(ground.size() / 3);
    for (const BlobShadow* s : list.shadows) {
        const Transform& t = s->transform();
        const Vector3 p = t.position();
        std::optional<float> groundY;
        if (s->useRay && probe) groundY = probe(s->gameObject(), p, s->rayLength);
        const float y = groundY.value_or(s->groundHeight);
        const float fade = 1 - std::clamp((p.y - y) / std::max(s->fadeHeight, 0.001f), 0.0f, 1.0f);
        if (fade <= 0) continue;
        BlobShadowShape shape;
        shape.centre = {p.x, y + kShadowLift, p.z};
        shape.forward = t.forward();
        shape.size = s->size;
        shape.opacity = s->opacity * fade;
        // As round as it looks where it is largest on screen: a far car's shadow is a few pixels.
        float pixels = 0;
        const float radius = std::max(s->size.x, s->size.y) / 2;
        for (const CoarseView& v : views) {
            const float dist = (shape.centre - v.position).magnitude();
            pixels = std::max(pixels, dist > radius ? radius * v.pixels / dist : 1e9f); // over it: all corners
        }
        shape.segments = discSegments(pixels, quality.shadowSegments);
        shape.soft = quality.softShadows;
        appendBlobShadow(ground, shape);
    }
    stats.shadowTriangles = static_cast<int>(ground.size() / 3) - stats.trailTriangles;
}

void Renderer::Impl::drawCamera(const Camera& cam, int width, int height, const FrameLight& light,
                                RenderStats& stats) {
    // One camera into its rectangle: sky, meshes, effects.
    const CameraViewport vp = cameraViewport(cam.rect, width, height);
    if (vp.visible.empty() || vp.full.empty()) return;
    ++stats.cameras;
    const CameraPass pass = beginCamera(cam, vp, light);
    sortMeshes(pass, stats);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    drawMeshes(solid, pass, light, stats);
    // The sky goes behind everything solid: drawn after it, it shades only the pixels left uncovered.
    if (cam.clearColor) drawSky(pass, light.sky.a > 0 ? light.sky : cam.backgroundColor, light, stats);
    blendOver();
    glDepthMask(GL_FALSE);
    drawMeshes(blended, pass, light, stats);
    drawEffects(pass, light, stats);
    glDepthMask(GL_TRUE);
}

CameraPass Renderer::Impl::beginCamera(const Camera& cam, const CameraViewport& vp, const FrameLight& light) {
    // The camera's rectangle cleared, and its view of the world.
    glViewport(vp.full.x, vp.full.y, vp.full.width, vp.full.height);
    glEnable(GL_SCISSOR_TEST);
    glScissor(vp.visible.x, vp.visible.y, vp.visible.width, vp.visible.height);
    glDepthMask(GL_TRUE);
    // A camera that draws the sky starts from its horizon colour, which is all the sky shows
    // below the horizon, so the sky itself is drawn only where it rises from there.
    const Color bg = cam.clearColor ? light.horizon : cam.backgroundColor;
    glClearColor(bg.r, bg.g, bg.b, 1);
    glClear(cam.clearColor ? (GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT) : GL_DEPTH_BUFFER_BIT);

    const Transform& ct = cam.transform();
    CameraPass pass;
    pass.position = ct.position();
    const Quaternion rot = ct.rotation();
    pass.right = rot * Vector3::right();
    pass.up = rot * Vector3::up();
    const float nearClip = std::max(cam.nearClipPlane, 0.001f);
    const float farClip = std::max(cam.farClipPlane, nearClip * 2);
    const Matrix4x4 projection =
        Matrix4x4::perspective(std::clamp(cam.fieldOfView, 1.0f, 179.0f), vp.aspect(), nearClip, farClip);
    pass.viewProjection = projection * Matrix4x4::cameraView(pass.position, rot);
    pass.frustum = Frustum::fromViewProjection(pass.viewProjection);
    pass.drawDistance = light.fog ? std::min(light.fogEnd, farClip) : farClip;
    return pass;
}

void Renderer::Impl::drawSky(const CameraPass& pass, Color zenith, const FrameLight& light, RenderStats& stats) {
    // Sky from the horizon up to the camera's colour, on the far plane where nothing was drawn, over
    // the part of the screen where it differs from the horizon colour the camera was cleared to.
    const SkyPolygon sky =
        skyPolygon(pass.viewProjection, pass.position, skyLowestElevation(light.toSun, light.sun));
    if (sky.count == 0) return;
    ++stats.skies;
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    skyProgram.use();
    const SkyUniforms& su = skyUniforms;
    uniform3(su.zenith, zenith);
    uniform3(su.horizon, light.horizon);
    uniform3(su.toSun, light.toSun);
    uniform3(su.sunColor, light.sun);
    glBindVertexArray(skyVao);
    glBindBuffer(GL_ARRAY_BUFFER, skyVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(sky.count * sizeof(SkyVertex)), sky.corners.data(),
                 GL_STREAM_DRAW);
    glDrawArrays(GL_TRIANGLE_FAN, 0, sky.count);
    glDepthMask(GL_TRUE);
}

void Renderer::Impl::sortMeshes(const CameraPass& pass, RenderStats& stats) {
    // Visible meshes: solid ones near to far, so hidden pixels are rejected before they are shaded,
    // and see-through ones far to near. Among meshes around the camera (the road, the walls, the
    // ground) the smaller go first: the ground plane under everything comes last of all.
    solid.clear();
    blended.clear();
    runs.clear();
    for (FrameItem& it : items) {
        const float dist = (it.centre - pass.position).magnitude() - it.radius;
        if (dist > pass.drawDistance || !pass.frustum.intersectsSphere(it.centre, it.radius) ||
            !findRuns(it, pass)) {
            ++stats.meshesCulled;
            continue;
        }
        if (it.draw.color.a < 0.999f)
            blended.emplace_back(dist, &it);
        else
            solid.emplace_back(std::max(dist, 0.0f), &it);
    }
    std::sort(solid.begin(), solid.end(), [](const auto& a, const auto& b) {
        return a.first != b.first ? a.first < b.first : a.second->radius < b.second->radius;
    });
    std::sort(blended.begin(), blended.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
}

void Renderer::Impl::setCameraUniforms(const GlProgram& program, const MeshUniforms& mu, const CameraPass& pass,
                                       const FrameLight& light) {
    program.use();
    mu.view.set(pass.viewProjection, pass.position, light);
    uniform3(mu.toSun, light.toSun);
    uniform3(mu.sunColor, light.sun);
    uniform3(mu.skyAmbient, light.skyAmbient);
    uniform3(mu.groundAmbient, light.groundAmbient);
}

bool Renderer::Impl::findRuns(FrameItem& it, const CameraPass& pass) {
    // A large mesh draws only its chunks in view, neighbouring ones in one run.
    it.runFirst = static_cast<uint32_t>(runs.size());
    it.runCount = 0;
    const std::vector<MeshChunk>& chunks = it.gpu->chunks;
    if (chunks.empty()) return true;
    size_t shown = 0;
    for (const MeshChunk& c : chunks) {
        Vector3 centre;
        float radius = 0;
        transformSphere(it.draw.model, c.centre, c.radius, centre, radius);
        if ((centre - pass.position).magnitude() - radius > pass.drawDistance ||
            !pass.frustum.intersectsSphere(centre, radius))
            continue;
        ++shown;
        if (it.runCount > 0 && runs.back().first + runs.back().second == c.firstIndex) {
            runs.back().second += c.indexCount;
        } else {
            runs.emplace_back(c.firstIndex, c.indexCount);
            ++it.runCount;
        }
    }
    if (shown == chunks.size()) { // all of it: one draw of the whole
        runs.resize(it.runFirst);
        it.runCount = 0;
    }
    return shown > 0;
}

void Renderer::Impl::drawMeshes(const CameraItems& visible, const CameraPass& pass, const FrameLight& light,
                                RenderStats& stats) {
    if (visible.empty()) return;
    const bool batched = batching && &visible == &solid;
    for (const bool specular : {true, false}) {
        if (specular && !highlights) continue; // the plain programs draw everything
        for (const bool instanced : {false, true}) {
            if (instanced && !batched) continue;
            const auto [program, uniforms] = programFor(instanced, specular);
            setCameraUniforms(*program, *uniforms, pass, light);
        }
    }
    glVertexAttrib4f(kColorAttribute, 1, 1, 1, 1); // meshes without colours of their own
    glActiveTexture(GL_TEXTURE0);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    drawItems(visible, batched, stats);
}

void Renderer::Impl::drawItems(const CameraItems& visible, bool batched, RenderStats& stats) {
    DrawState state;
    if (!batched) {
        for (const auto& [dist, it] : visible) drawOne(*it, state, stats);
        glFrontFace(GL_CW);
        return;
    }
    // Small meshes shown whole (a chunked one may show only some runs) are keyed by their look
    // alone, so different ones drawn alike merge; larger ones shown whole, by their mesh as well.
    const auto mergeable = [](const FrameItem& it) {
        return it.runCount == 0 && it.gpu->indexCount / 3 < kMergeBelowTriangles;
    };
    batchKeys.clear();
    for (const auto& [dist, it] : visible) { // a mesh showing some runs draws them: never batched
        const void* mesh = mergeable(*it)     ? nullptr
                           : it->runCount > 0 ? static_cast<const void*>(it)
                                              : it->gpu;
        batchKeys.push_back({mesh, it->texture, it->draw.color, it->draw.lit, it->draw.specular, it->mirrored});
    }
    batches.group(batchKeys);
    // The placements of every instanced batch, and the corners of every merged one, each sent in
    // one buffer.
    instances.clear();
    merged.clear();
    mergedRanges.assign(batches.batches.size(), {0, 0});
    for (size_t k = 0; k < batches.batches.size(); ++k) {
        const DrawBatch& b = batches.batches[k];
        if (b.count < 2) continue;
        if (mergeable(*visible[batches.order[b.first]].second)) {
            const size_t start = merged.indices.size();
            for (size_t i = b.first; i < b.first + b.count; ++i) {
                const FrameItem& it = *visible[batches.order[i]].second;
                if (const std::shared_ptr<const Mesh> mesh = it.gpu->mesh.lock())
                    merged.append(*mesh, it.draw.model, it.normal);
            }
            mergedRanges[k] = {start, merged.indices.size() - start};
            continue;
        }
        for (size_t i = b.first; i < b.first + b.count; ++i) {
            const FrameItem& it = *visible[batches.order[i]].second;
            instances.add(it.draw.model, it.normal);
        }
    }
    if (!instances.empty()) instances.upload();
    if (!merged.indices.empty()) {
        merged.upload();
        state.vertexArray = merged.vertexArray();
    }
    size_t nextInstance = 0;
    for (size_t k = 0; k < batches.batches.size(); ++k) {
        const DrawBatch& b = batches.batches[k];
        const FrameItem& first = *visible[batches.order[b.first]].second;
        if (b.count < 2) {
            drawOne(first, state, stats);
        } else if (mergeable(first)) {
            drawMerged(first, b.count, mergedRanges[k], state, stats);
        } else {
            drawInstanced(first, b.count, nextInstance, state, stats);
            nextInstance += b.count;
        }
    }
    glFrontFace(GL_CW);
}

void Renderer::Impl::useFor(const FrameItem& it, bool instanced, DrawState& state, GLuint vertexArray) {
    // The program, material and mesh of a draw; only what changed from the last one is sent.
    const auto [program, uniforms] = programFor(instanced, it.draw.specular);
    const MeshUniforms& mu = *uniforms;
    if (state.program != program) {
        program->use();
        state.program = program;
        state.textured = state.lit = -1;
    }
    const MeshDraw& d = it.draw;
    glUniform4f(mu.color, d.color.r, d.color.g, d.color.b, d.color.a);
    if (it.texture != state.texture) {
        state.texture = it.texture;
        glBindTexture(GL_TEXTURE_2D, it.texture);
    }
    if (const int textured = it.texture ? 1 : 0; textured != state.textured) {
        state.textured = textured;
        glUniform1f(mu.textured, static_cast<float>(textured));
    }
    if (static_cast<int>(d.lit) != state.lit) {
        state.lit = d.lit;
        glUniform1f(mu.lit, d.lit ? 1.0f : 0.0f);
    }
    if (static_cast<int>(it.mirrored) != state.mirrored) {
        state.mirrored = it.mirrored;
        glFrontFace(it.mirrored ? GL_CCW : GL_CW);
    }
    if (!vertexArray) vertexArray = it.gpu->vertexArray;
    if (vertexArray != state.vertexArray) {
        state.vertexArray = vertexArray;
        glBindVertexArray(vertexArray);
    }
}

void Renderer::Impl::drawOne(const FrameItem& it, DrawState& state, RenderStats& stats) {
    useFor(it, false, state);
    const MeshUniforms& mu = *programFor(false, it.draw.specular).second;
    glUniformMatrix4fv(mu.model, 1, GL_FALSE, it.draw.model.m);
    glUniformMatrix3fv(mu.normal, 1, GL_FALSE, it.normal);
    ++stats.meshInstances;
    if (it.runCount == 0) {
        glDrawElements(GL_TRIANGLES, it.gpu->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.meshesDrawn;
        stats.triangles += it.gpu->indexCount / 3;
        return;
    }
    for (uint32_t r = it.runFirst; r < it.runFirst + it.runCount; ++r) {
        const auto [first, count] = runs[r];
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(first) * sizeof(uint32_t)));
        ++stats.meshesDrawn;
        stats.triangles += static_cast<int>(count / 3);
    }
}

void Renderer::Impl::drawInstanced(const FrameItem& first, size_t count, size_t firstInstance,
                                   DrawState& state, RenderStats& stats) {
    useFor(first, true, state);
    instances.draw(first.gpu->indexCount, firstInstance, count);
    ++stats.meshesDrawn;
    stats.meshInstances += static_cast<int>(count);
    stats.triangles += first.gpu->indexCount / 3 * static_cast<int>(count);
}

void Renderer::Impl::drawMerged(const FrameItem& first, size_t count, std::pair<size_t, size_t> range,
                                DrawState& state, RenderStats& stats) {
    // The corners are in world space already: the program places them where they are.
    useFor(first, false, state, merged.vertexArray());
    const MeshUniforms& mu = *programFor(false, first.draw.specular).second;
    static constexpr float kIdentity3[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    glUniformMatrix4fv(mu.model, 1, GL_FALSE, Matrix4x4::identity().m);
    glUniformMatrix3fv(mu.normal, 1, GL_FALSE, kIdentity3);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(range.second), GL_UNSIGNED_INT,
                   reinterpret_cast<void*>(range.first * sizeof(uint32_t)));
    ++stats.meshesDrawn;
    stats.meshInstances += static_cast<int>(count);
    stats.triangles += static_cast<int>(range.second / 3);
}

void Renderer::Impl::drawEffects(const CameraPass& pass, const FrameLight& light, RenderStats& stats) {
    // Effects: see-through, not culled, not writing depth.
    glDisable(GL_CULL_FACE);
    const EffectUniforms& eu = effectUniforms;
    effectProgram.use();
    eu.view.set(pass.viewProjection, pass.position, light);
    glUniform1f(eu.textured, 0);
    glUniform1f(eu.additive, 0);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-1, -2);
    effects.draw(ground);
    glDisable(GL_POLYGON_OFFSET_FILL);
    if (list.particles.empty()) return;

    glBindTexture(GL_TEXTURE_2D, textures.softDot());
    glUniform1f(eu.textured, 1);
    over.clear();
    glow.clear();
    for (const ParticleSystem* p : list.particles) {
        std::vector<EffectVertex>& out = p->additive ? glow : over;
        const Vector3 c = p->transform().position();
        if ((c - pass.position).magnitude() > pass.drawDistance + 5) continue;
        appendParticleQuads(out, *p, pass.right, pass.up);
    }
    stats.particleQuads += static_cast<int>((over.size() + glow.size()) / 6);
    effects.draw(over);
    glBlendFuncSeparate(GL_ONE, GL_ONE, GL_ZERO, GL_ONE);
    glUniform1f(eu.additive, 1);
    effects.draw(glow);
    blendOver();
}

void Renderer::draw() {
    presentPendingFrame();
    if (!impl_ || !engine_) return;
    Impl& g = *impl_;
    ++g.frame;
    stats_ = {};
    const QualityProfile quality = qualityProfile(qualityLevel());
    const int width = std::max(surface_.drawableWidth(), 1), height = std::max(surface_.drawableHeight(), 1);
    const FrameLight light = g.gatherScene(*engine_, quality, stats_);
    g.highlights = quality.specular;
    g.textures.setQuickFiltering(quality.level == QualitySettings::kLowest);
    // Below a render scale of 1 the cameras draw into a smaller picture, and stretching it over the
    // window's back buffer is the frame's copy to the window; the overlays then draw straight into
    // that buffer, always at the window's size.
    const bool scaled = quality.renderScale < 1 && !g.list.cameras.empty();
    const int worldWidth =
        scaled ? std::max(static_cast<int>(std::lround(width * quality.renderScale)), 1) : width;
    const int worldHeight =
        scaled ? std::max(static_cast<int>(std::lround(height * quality.renderScale)), 1) : height;
    FrameTarget& into = scaled ? g.world : g.target;
    g.beginFrame(into, worldWidth, worldHeight, quality.msaaSamples);
    stats_.msaaSamples = into.samples();
    stats_.worldWidth = worldWidth;
    stats_.worldHeight = worldHeight;
    g.chooseCoarse(worldWidth, worldHeight, stats_); // and finds the cameras' views
    g.buildGroundEffects(groundProbe_, quality, stats_);
    for (const Camera* cam : g.list.cameras) g.drawCamera(*cam, worldWidth, worldHeight, light, stats_);
    // The world goes to the rasteriser now, and the overlays are made ready while it draws. They go
    // over the resolved picture, unsampled: stretched into the window below a render scale of 1, else
    // the picture at the window's size (where they look the same).
    glFlush();
    for (RenderOverlay* o : overlays_) o->prepareOverlay(width, height);
    into.resolve();
    if (scaled)
        into.stretchIntoWindow(width, height);
    else
        into.bindPicture();
    drawOverlays(width, height);
    // Nothing of the scene is held from one frame to the next.
    g.items.clear();
    g.list.clear();
    finishFrame(scaled ? FrameWent::straightToWindow : FrameWent::offScreen, width, height);
}

void Renderer::drawOverlays(int width, int height) {
    // Overlays over the whole picture.
    glViewport(0, 0, width, height);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    blendOver();
    for (RenderOverlay* o : overlays_) o->drawOverlay(width, height);
    glBindVertexArray(0);
}

void Renderer::finishFrame(FrameWent went, int width, int height) {
    // The picture finished, written to an asked-for screenshot, and shown.
    Impl& g = *impl_;
    const bool offScreen = went == FrameWent::offScreen; // and resolved before the overlays
    if (screenshotFile_) {
        const std::filesystem::path file = std::move(*screenshotFile_);
        screenshotFile_.reset();
        try {
            writePng(file, offScreen ? g.target.read() : readWindow(width, height));
            ++screenshotsWritten_;
            screenshotError_.clear();
        } catch (const PngError& err) {
            screenshotError_ = err.what();
        }
    }
    if (!offScreen && keepLastFrame_) keptFrame_ = readWindow(width, height);
    if (offScreen) g.target.present();
    // Shown at the start of the next frame: a software renderer goes on drawing this one while the
    // game runs the next frame's update, where waiting for it here would hold both up.
    glFlush();
    presentPending_ = true;
    lastFrame_ = {went, width, height};
}

} // namespace vexa
