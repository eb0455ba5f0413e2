#include "platform/render/procedural_textures.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

#include "platform/core/mathf.h"

namespace vexa {

namespace {

constexpr std::array<std::string_view, 9> kNames = {"asphalt", "kerb", "grass", "start_line", "wall",
                                                    "sand",    "snow", "dirt",  "water"};

// Hash noise on a wrapping lattice, so the texture tiles.
float lattice(int x, int y, int period, uint32_t seed) {
    x = ((x % period) + period) % period;
    y = ((y % period) + period) % period;
    uint32_t h =
        static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return static_cast<float>((h ^ (h >> 16)) & 0xffffu) / 65535.0f;
}

float smoothNoise(float x, float y, int period, uint32_t seed) {
    const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
    const float fx = x - static_cast<float>(x0), fy = y - static_cast<float>(y0);
    const float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
    const float a = lattice(x0, y0, period, seed), b = lattice(x0 + 1, y0, period, seed);
    const float c = lattice(x0, y0 + 1, period, seed), d = lattice(x0 + 1, y0 + 1, period, seed);
    return mathf::lerp(mathf::lerp(a, b, sx), mathf::lerp(c, d, sx), sy);
}

// Octaves of smooth noise over a size x size tile, 0..1.
float fractal(int px, int py, int size, int baseCells, uint32_t seed) {
    float sum = 0, weight = 0, amp = 1;
    for (int cells = baseCells; cells <= size && cells <= 64; cells *= 2) {
        const float scale = static_cast<float>(cells) / static_cast<float>(size);
        sum += amp * smoothNoise(static_cast<float>(px) * scale, static_cast<float>(py) * scale, cells,
                                 seed + cells);
        weight += amp;
        amp *= 0.5f;
    }
    return sum / weight;
}

Color shade(Color c, float f) {
    return {c.r * f, c.g * f, c.b * f, c.a};
}

PixelImage asphalt() {
    constexpr int n = 256;
    PixelImage img(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float grain = lattice(x, y, n, 11);
            const float patches = fractal(x, y, n, 4, 3);
            float v = 0.36f + 0.06f * (patches - 0.5f) + 0.05f * (grain - 0.5f);
            if (grain > 0.993f) v += 0.05f; // a few light stones
            if (grain < 0.01f) v -= 0.04f;  // and dark ones
            img.set(x, y, {v, v, v * 1.03f, 1});
        }
    return img;
}

PixelImage kerb() {
    // Red and white blocks along v, a darker lip at the road side (u = 0). Designed on a 64-pixel
    // grid and stored at twice that: in some runs Mesa's llvmpipe held every frame up at the first
    // draw with this texture while it was 64 pixels wide.
    constexpr int n = 64, scale = 2;
    PixelImage img(n * scale, n * scale);
    const Color red{0.78f, 0.1f, 0.08f, 1}, white{0.93f, 0.93f, 0.9f, 1};
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            Color c = y < n / 2 ? red : white;
            const float wear = 0.92f + 0.08f * lattice(x, y, n, 5);
            if (y == 0 || y == n / 2) c = {0.35f, 0.34f, 0.33f, 1}; // the joint between blocks
            if (x < 3) c = shade(c, 0.75f);
            for (int sy = 0; sy < scale; ++sy)
                for (int sx = 0; sx < scale; ++sx) img.set(x * scale + sx, y * scale + sy, shade(c, wear));
        }
    return img;
}

PixelImage grass() {
    constexpr int n = 256;
    PixelImage img(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float blades = lattice(x, y, n, 21);
            const float clumps = fractal(x, y, n, 8, 7);
            const bool stripe = (y / (n / 4)) % 2 == 0; // mown stripes
            const float v =
                0.85f + 0.2f * (clumps - 0.5f) + 0.12f * (blades - 0.5f) + (stripe ? 0.025f : -0.025f);
            img.set(x, y, {0.24f * v, 0.5f * v, 0.17f * v, 1});
        }
    return img;
}

// Loose ground: a base colour with drifts of a second one and fine grain. Sand, snow and dirt differ
// only in their colours and how coarse the drifts are.
PixelImage looseGround(Color base, Color drift, int cells, float grainAmount, uint32_t seed) {
    constexpr int n = 256;
    PixelImage img(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float drifts = fractal(x, y, n, cells, seed);
            const float grain = lattice(x, y, n, seed + 17);
            const float t = std::clamp((drifts - 0.35f) * 2.2f, 0.0f, 1.0f);
            const Color c{mathf::lerp(base.r, drift.r, t), mathf::lerp(base.g, drift.g, t),
                          mathf::lerp(base.b, drift.b, t), 1};
            img.set(x, y, shade(c, 1 + grainAmount * (grain - 0.5f)));
        }
    return img;
}

// Open water: soft bands of ripples across the tile.
PixelImage water() {
    constexpr int n = 128;
    PixelImage img(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float swell = fractal(x, y, n, 4, 61);
            const float ripple = 0.5f + 0.5f * std::sin(static_cast<float>(y) * (16 * mathf::kPi / n) + swell * 6.0f);
            const float v = 0.85f + 0.1f * swell + 0.08f * ripple;
            img.set(x, y, {0.12f * v, 0.42f * v, 0.62f * v, 1});
        }
    return img;
}

PixelImage startLine() {
    // Two rows of eight black and white checks across the road.
    constexpr int n = 128;
    PixelImage img(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const bool dark = ((x / (n / 8)) + (y / (n / 2))) % 2 == 0;
            const float v = (dark ? 0.08f : 0.92f) * (0.95f + 0.05f * lattice(x, y, n, 31));
            img.set(x, y, {v, v, v, 1});
        }
    return img;
}

PixelImage wall() {
    // Concrete panels: two panels per tile, seams and a weathered face.
    constexpr int n = 128;
    PixelImage img(n, n);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float stain = fractal(x, y, n, 4, 41);
            float v = 0.72f + 0.12f * (stain - 0.5f) + 0.05f * (lattice(x, y, n, 43) - 0.5f);
            if (x % (n / 2) < 2 || y < 2) v *= 0.6f; // panel seams
            img.set(x, y, {v, v * 0.98f, v * 0.94f, 1});
        }
    return img;
}

} // namespace

std::span<const std::string_view> proceduralTextureNames() {
    return kNames;
}

std::optional<PixelImage> makeProceduralTexture(std::string_view name) {
    if (name == "asphalt") return asphalt();
    if (name == "kerb") return kerb();
    if (name == "grass") return grass();
    if (name == "start_line") return startLine();
    if (name == "wall") return wall();
    if (name == "sand") return looseGround({0.86f, 0.72f, 0.5f}, {0.78f, 0.6f, 0.4f}, 4, 0.12f, 71);
    if (name == "snow") return looseGround({0.93f, 0.95f, 0.98f}, {0.8f, 0.86f, 0.94f}, 4, 0.05f, 81);
    if (name == "dirt") return looseGround({0.5f, 0.38f, 0.26f}, {0.38f, 0.28f, 0.19f}, 8, 0.2f, 91);
    if (name == "water") return water();
    return std::nullopt;
}

bool hasSharpLines(std::string_view name) {
    return !(name == "asphalt" || name == "grass" || name == "sand" || name == "snow" || name == "dirt" ||
             name == "water");
}

PixelImage makeSoftDotTexture(int size) {
    size = std::max(size, 2);
    PixelImage img(size, size);
    const float half = static_cast<float>(size) / 2;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f - half) / half,
                        dy = (static_cast<float>(y) + 0.5f - half) / half;
            const float d = std::sqrt(dx * dx + dy * dy);
            const float a = std::clamp(1 - d, 0.0f, 1.0f);
            img.set(x, y, {1, 1, 1, a * a * (3 - 2 * a)});
        }
    return img;
}

} // namespace vexa
