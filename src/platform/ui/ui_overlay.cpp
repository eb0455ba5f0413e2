/*
 * Draws the UI over the frame with OpenGL in two steps: prepareOverlay lays out the objects and
 * paints them into a mesh, and drawOverlay uploads whatever changed and draws the mesh in one
 * call. The GPU objects are made at the first frame that has something to show; if that fails, the
 * UI stays off and the game runs on. Between the steps only a pointer to the painter's mesh is
 * kept, so the painter must not paint again before the draw. Both steps need the GL context to be
 * current.
 */
#include "platform/ui/ui_overlay.h"

#include <epoxy/gl.h>

#include <cstddef>

#include "platform/core/log.h"
#include "platform/render/gl_program.h"
#include "platform/ui/font.h"
#include "platform/ui/ui_painter.h"
#include "platform/ui/ui_system.h"

namespace vexa {

namespace {

// Turns pixels into clip space: on an 800 x 600 screen (0, 0) becomes (-1, -1), the bottom left,
// and (400, 300) becomes the centre. The locations must match the floatAttribute calls in Gpu.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in float aGlyph;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
out float vGlyph;
void main() {
    vUv = aUv;
    vColor = aColor;
    vGlyph = aGlyph;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// The glyph texture has a single channel, coverage, which scales only the alpha; sprites are
// multiplied by the whole vertex colour. A triangle's vertices must agree on aGlyph, or the
// texture would switch partway across it.
constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vColor;
in float vGlyph;
uniform sampler2D uSprites;
uniform sampler2D uGlyphs;
out vec4 fragColor;
void main() {
    if (vGlyph > 0.5)
        fragColor = vec4(vColor.rgb, vColor.a * texture(uGlyphs, vUv).r);
    else
        fragColor = texture(uSprites, vUv) * vColor;
}
)";

// Null is a normal result: the rest of the UI is still drawn, and the log says why texts are
// missing.
std::unique_ptr<Font> openFont(const std::filesystem::path& file, Log& log) {
    if (file.empty()) {
        log.warn("ui: no font found (DejaVu Sans, package fonts-dejavu-core); texts are not drawn");
        return nullptr;
    }
    try {
        return std::make_unique<Font>(file);
    } catch (const FontError& e) {
        log.warn(std::string("ui: ") + e.what() + "; texts are not drawn");
        return nullptr;
    }
}

GLuint makeTexture(GLint internalFormat, int w, int h, GLenum format, const void* pixels) {
    GLuint t = 0;
    glGenTextures(1, &t);
    glBindTexture(GL_TEXTURE_2D, t);
    // Rows are tightly packed. With GL's default alignment of 4, a one-byte texture 5 pixels wide
    // would be read as if its rows were 8 bytes apart.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, internalFormat, w, h, 0, format, GL_UNSIGNED_BYTE, pixels);
    // There are no mipmaps, and the default minifying filter would need them for the texture to be
    // complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return t;
}

} // namespace

struct UiOverlay::Gpu {
    // Declared before painter, which is given its raw pointer: the font is thus made first and
    // destroyed last.
    std::unique_ptr<Font> font;
    UiPainter painter;
    GlProgram program;
    GLuint vao = 0, vbo = 0, sprites = 0, glyphs = 0;
    unsigned sheetRevision = 0;  // of the sprite sheet on the GPU

    Gpu(const std::filesystem::path& file, Log& log)
        : font(openFont(file, log)), painter(font.get(), &log), program("ui", kVertex, kFragment) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        constexpr int stride = sizeof(UiVertex);
        floatAttribute(0, 2, stride, offsetof(UiVertex, x));
        floatAttribute(1, 2, stride, offsetof(UiVertex, u));
        floatAttribute(2, 4, stride, offsetof(UiVertex, r));
        floatAttribute(3, 1, stride, offsetof(UiVertex, glyph));
        glBindVertexArray(0);
        const PixelImage& sheet = painter.sprites().image();
        sprites = makeTexture(GL_RGBA8, sheet.width, sheet.height, GL_RGBA, sheet.rgba.data());
        // Remembered so that the first draw uploads the sheet again only if it has changed since.
        sheetRevision = painter.sprites().revision();
        const GlyphAtlas& atlas = painter.glyphs();
        glyphs = makeTexture(GL_R8, atlas.size(), atlas.size(), GL_RED, atlas.pixels().data());
    }
    ~Gpu() {
        glDeleteTextures(1, &sprites);
        glDeleteTextures(1, &glyphs);
        glDeleteBuffers(1, &vbo);
        glDeleteVertexArrays(1, &vao);
    }
    // A copy would delete the same GL names twice.
    Gpu(const Gpu&) = delete;
    Gpu& operator=(const Gpu&) = delete;
};

UiOverlay::UiOverlay(UiSystem& ui, Log& log, std::filesystem::path fontFile)
    : ui_(ui), log_(log), fontFile_(std::move(fontFile)) {}

// Defined here, where Gpu is a complete type, as deleting it requires.
UiOverlay::~UiOverlay() = default;

void UiOverlay::prepareOverlay(int width, int height) {
    // Set before the early returns, so that a frame with nothing to show also counts as prepared
    // and drawOverlay does not lay it out again.
    isPrepared_ = true;
    preparedWidth_ = width;
    preparedHeight_ = height;
    prepared_ = nullptr;
    ui_.setScreenSize(width, height);
    const UiLayout layout = ui_.layout();
    // An empty layout returns before any GPU object is made. After a failure no second attempt
    // follows, so the warning is logged once.
    if (layout.nodes.empty() || failed_) return;
    if (!gpu_) {
        try {
            gpu_ = std::make_unique<Gpu>(fontFile_, log_);
        } catch (const RenderError& e) {
            // The game goes on without its UI rather than stopping.
            failed_ = true;
            log_.warn(std::string("ui: cannot draw: ") + e.what());
            return;
        }
    }
    gpu_->painter.syncPictures(ui_.pictures());
    // The address is kept beyond this call, so paint has to return a mesh that the painter itself
    // holds.
    const UiMesh& mesh = gpu_->painter.paint(layout);
    if (!mesh.vertices.empty()) prepared_ = &mesh;
}

void UiOverlay::drawOverlay(int width, int height) {
    // Makes up for a missing preparation or one done for another size. Each preparation serves a
    // single draw.
    if (!isPrepared_ || preparedWidth_ != width || preparedHeight_ != height) prepareOverlay(width, height);
    isPrepared_ = false;
    lastVertices_ = 0;
    // A mesh is set only after gpu_ exists, so gpu_ needs no check of its own below.
    if (!prepared_) return;
    const UiMesh& mesh = *prepared_;
    prepared_ = nullptr;
    Gpu& g = *gpu_;
    lastVertices_ = static_cast<int>(mesh.vertices.size());

    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, g.glyphs);
    GlyphAtlas& atlas = g.painter.glyphs();
    // Painting may have added glyphs, which must reach the texture before the draw that samples
    // them. The whole atlas is sent, into storage of unchanged size.
    if (atlas.dirty()) {
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, atlas.size(), atlas.size(), GL_RED, GL_UNSIGNED_BYTE,
                        atlas.pixels().data());
        atlas.markUploaded();
    }
    // Unit 0 has to be active before the sheet is bound, since the upload below goes to the
    // texture bound on the active unit.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, g.sprites);
    if (const SpriteSheet& sheet = g.painter.sprites(); sheet.revision() != g.sheetRevision) {
        // Pictures made since the last frame; the sheet may have grown.
        const PixelImage& img = sheet.image();
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
        g.sheetRevision = sheet.revision();
    }

    g.program.use();
    glUniform2f(g.program.uniform("uScreen"), static_cast<float>(width), static_cast<float>(height));
    // These numbers match the texture units chosen above.
    glUniform1i(g.program.uniform("uSprites"), 0);
    glUniform1i(g.program.uniform("uGlyphs"), 1);
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    // New storage each frame lets the driver keep the old data for draws still in progress.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(UiVertex)),
                 mesh.vertices.data(), GL_STREAM_DRAW);
    // One call keeps the order of the mesh, so later triangles cover earlier ones.
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(mesh.vertices.size()));
    glBindVertexArray(0);
}

} // namespace vexa
