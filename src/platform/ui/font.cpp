/*
 * Rasterises glyphs and reads line measures through FreeType, and finds the font file to use. One
 * face serves all sizes, so whatever reads from it sets the pixel size first. Results are cached
 * per size and stay until the Font is destroyed. ASCII has a faster table of pointers in front of
 * the glyph map. Finding a font tries the environment, then a fixed path, then the fc-match
 * program.
 */
#include "platform/ui/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <string>
#include <unordered_map>

// POSIX leaves the declaration of this variable to the program.
extern char** environ;

namespace vexa {

namespace {

constexpr int kMaxPixelSize = 512;

// Size in the upper 32 bits, character in the lower, so no two pairs share a key: 'A' (0x41) at 16
// px gives 0x0000001000000041.
uint64_t glyphKey(char32_t code, int px) {
    return (static_cast<uint64_t>(px) << 32) | code;
}

// What `fc-match -f %{file} "DejaVu Sans"` prints, run without a shell; empty on any failure.
std::string askFontconfig() {
    int fds[2];
    // Close-on-exec keeps both pipe ends out of the child; the copy made on descriptor 1 is what
    // it inherits.
    if (::pipe2(fds, O_CLOEXEC) != 0) return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::string args[] = {"fc-match", "-f", "%{file}", "DejaVu Sans"};
    char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(), nullptr};
    pid_t pid = -1;
    const int rc = ::posix_spawnp(&pid, "fc-match", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    std::string out;
    if (rc == 0) {
        char buf[512];
        // End of file comes only when no write end is left open, so the parent had to close its
        // own first. Reading before waitpid also keeps the child from blocking on a full pipe.
        for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
        int status = 0;
        ::waitpid(pid, &status, 0);
        // A run that was killed or returned non-zero counts as no answer, even if it printed
        // something.
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) out.clear();
    }
    ::close(fds[0]);
    return out;
}

} // namespace

struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    int currentSize = 0;
    // Entries are never erased and map nodes do not move on a rehash, so the references glyph()
    // returns and the pointers in the ASCII tables stay valid.
    std::unordered_map<uint64_t, GlyphBitmap> glyphs;
    std::unordered_map<int, LineMetrics> lines;
    // Plain ASCII, looked up several times per character while laying out: a
    // table per size, so texts of different sizes in turn do not empty it.
    using AsciiTable = std::array<const GlyphBitmap*, 128>;
    std::unordered_map<int, AsciiTable> asciiBySize; // nodes stay put, so `ascii` stays valid
    int asciiSize = 0;
    AsciiTable* ascii = nullptr;

    void setSize(int px) {
        // The initial 0 never equals a clamped size, so the first call always reaches FreeType.
        if (px == currentSize) return;
        FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(px));
        currentSize = px;
    }
};

// A constructor that throws gets no destructor call, so each failure releases by hand what was
// opened before it.
Font::Font(const std::filesystem::path& file) : impl_(std::make_unique<Impl>()) {
    if (FT_Init_FreeType(&impl_->library) != 0) throw FontError("FreeType does not start");
    if (FT_New_Face(impl_->library, file.c_str(), 0, &impl_->face) != 0) {
        FT_Done_FreeType(impl_->library);
        throw FontError("'" + file.string() + "' cannot be read as a font");
    }
    if (!FT_IS_SCALABLE(impl_->face)) {
        FT_Done_Face(impl_->face);
        FT_Done_FreeType(impl_->library);
        throw FontError("'" + file.string() + "' is not a scalable font");
    }
}

Font::~Font() {
    // Face before library: FT_Done_FreeType also discards the faces still open, so the other order
    // would free this one twice.
    FT_Done_Face(impl_->face);
    FT_Done_FreeType(impl_->library);
}

bool Font::hasGlyph(char32_t code) const { return FT_Get_Char_Index(impl_->face, code) != 0; }

const GlyphBitmap& Font::glyph(char32_t code, int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    Impl& m = *impl_;
    constexpr char32_t kAscii = 128;
    if (code < kAscii) {
        // asciiSize starts at 0 and sizes are at least 1, so the first ASCII lookup always sets
        // the table pointer before it is read.
        if (m.asciiSize != pixelSize) {
            m.ascii = &m.asciiBySize[pixelSize];
            m.asciiSize = pixelSize;
        }
        if (const GlyphBitmap* g = (*m.ascii)[code]) return *g;
    }
    const uint64_t key = glyphKey(code, pixelSize);
    if (auto it = m.glyphs.find(key); it != m.glyphs.end()) {
        if (code < kAscii) (*m.ascii)[code] = &it->second;
        return it->second;
    }
    impl_->setSize(pixelSize);
    GlyphBitmap g;
    FT_Face face = impl_->face;
    // A character the font lacks still loads, as the missing-glyph box. If loading fails, the
    // empty glyph with zero advance is cached all the same and not tried again.
    if (FT_Load_Char(face, code, FT_LOAD_RENDER | FT_LOAD_TARGET_LIGHT) == 0) {
        const FT_Bitmap& b = face->glyph->bitmap;
        g.width = static_cast<int>(b.width);
        g.height = static_cast<int>(b.rows);
        g.left = face->glyph->bitmap_left;
        g.top = face->glyph->bitmap_top;
        // FreeType gives advances in 64ths of a pixel: 640 is 10 px. The rows below are copied one
        // by one because pitch, the step between them, can exceed the width.
        g.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
        g.coverage.resize(static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
        for (int y = 0; y < g.height; ++y)
            std::copy_n(b.buffer + static_cast<ptrdiff_t>(y) * b.pitch, g.width,
                        g.coverage.begin() + static_cast<ptrdiff_t>(y) * g.width);
    }
    const GlyphBitmap& stored = m.glyphs.emplace(key, std::move(g)).first->second;
    if (code < kAscii) (*m.ascii)[code] = &stored;
    return stored;
}

float Font::advance(char32_t code, int pixelSize) {
    return glyph(code, pixelSize).advance;
}

LineMetrics Font::lineMetrics(int pixelSize) {
    pixelSize = std::clamp(pixelSize, 1, kMaxPixelSize);
    if (auto it = impl_->lines.find(pixelSize); it != impl_->lines.end()) return it->second;
    // The face's metrics describe the size set last, so the size must be set before they are read.
    impl_->setSize(pixelSize);
    const FT_Size_Metrics& m = impl_->face->size->metrics;
    LineMetrics l{static_cast<float>(m.ascender) / 64.0f, static_cast<float>(m.descender) / 64.0f,
                  static_cast<float>(m.height) / 64.0f};
    return impl_->lines.emplace(pixelSize, l).first->second;
}

std::filesystem::path findUiFont() {
    // Taken without checking that the file exists: a wrong path shows up as a FontError when a
    // Font opens it, not as a fallback.
    if (const char* env = std::getenv("VEXA_FONT")) return env;
    const std::filesystem::path debian = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    std::error_code ec;
    if (std::filesystem::is_regular_file(debian, ec)) return debian;
    const std::string asked = askFontconfig();
    if (!asked.empty() && std::filesystem::is_regular_file(asked, ec)) return asked;
    return {};
}

} // namespace vexa
