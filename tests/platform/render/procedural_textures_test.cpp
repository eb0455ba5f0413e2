#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/render/procedural_textures.h"

using namespace vexa;

namespace {

bool powerOfTwo(int v) {
    return v > 0 && (v & (v - 1)) == 0;
}

float channelDistance(const PixelImage& img, int x0, int y0, int x1, int y1) {
    const Color a = img.color(x0, y0), b = img.color(x1, y1);
    return std::fabs(a.r - b.r) + std::fabs(a.g - b.g) + std::fabs(a.b - b.b);
}

// Mean step across each boundary between neighbouring columns (or rows): the
// largest inside the texture, and the one across the wrap.
void steps(const PixelImage& img, bool columns, float& largestInside, float& acrossWrap) {
    largestInside = 0;
    const int n = columns ? img.width : img.height, m = columns ? img.height : img.width;
    for (int i = 0; i < n; ++i) {
        const int next = (i + 1) % n;
        float sum = 0;
        for (int j = 0; j < m; ++j)
            sum += columns ? channelDistance(img, i, j, next, j) : channelDistance(img, j, i, j, next);
        const float mean = sum / static_cast<float>(m);
        if (next == 0)
            acrossWrap = mean;
        else
            largestInside = std::max(largestInside, mean);
    }
}

TEST(ProceduralTextures, EveryNamedTextureIsMadeTheSameEveryTimeAndTiles) {
    ASSERT_EQ(proceduralTextureNames().size(), 9u);
    for (std::string_view name : proceduralTextureNames()) {
        SCOPED_TRACE(std::string(name));
        const auto a = makeProceduralTexture(name), b = makeProceduralTexture(name);
        ASSERT_TRUE(a && b);
        EXPECT_TRUE(powerOfTwo(a->width) && powerOfTwo(a->height)) << "mipmaps need powers of two";
        EXPECT_EQ(a->rgba, b->rgba);
        for (size_t i = 3; i < a->rgba.size(); i += 4) ASSERT_EQ(a->rgba[i], 255);
        for (bool columns : {true, false}) {
            float inside = 0, wrap = 0;
            steps(*a, columns, inside, wrap);
            // The seam is no harsher than the texture's own edges (kerb blocks, checks, panel seams).
            EXPECT_LE(wrap, inside * 1.05f) << (columns ? "columns" : "rows");
        }
    }
    EXPECT_FALSE(makeProceduralTexture("marble"));
}

// A texture said to have sharp lines has a line across it where neighbouring pixels differ far more
// than anywhere in a grainy one, which looks alike at neighbouring mipmap levels.
TEST(ProceduralTextures, OnlyTexturesWithLinesAcrossThemAreSaidToHaveSharpLines) {
    for (std::string_view name : proceduralTextureNames()) {
        const auto img = makeProceduralTexture(name);
        ASSERT_TRUE(img);
        float sharpest = 0;
        for (bool columns : {true, false}) {
            float inside = 0, wrap = 0;
            steps(*img, columns, inside, wrap);
            sharpest = std::max({sharpest, inside, wrap});
        }
        // The grainy ones reach a mean step of 0.1 at most; kerb blocks, checks and seams over 0.8.
        EXPECT_EQ(hasSharpLines(name), sharpest > 0.3f) << name << ": mean step " << sharpest;
    }
    EXPECT_TRUE(hasSharpLines("marble")) << "what is not known keeps both levels";
}

TEST(ProceduralTextures, KerbAndStartLineHaveTheirColours) {
    const PixelImage kerb = *makeProceduralTexture("kerb");
    const Color top = kerb.color(kerb.width / 2, kerb.height / 4),
                bottom = kerb.color(kerb.width / 2, kerb.height * 3 / 4);
    EXPECT_GT(top.r, 2 * top.g) << "red block";
    EXPECT_GT(bottom.g, 0.7f) << "white block";
    EXPECT_GT(bottom.b, 0.7f);

    const PixelImage line = *makeProceduralTexture("start_line");
    const int cell = line.width / 8;
    const float a = line.color(cell / 2, cell / 2).r, b = line.color(cell + cell / 2, cell / 2).r;
    EXPECT_GT(std::fabs(a - b), 0.6f) << "neighbouring checks are black and white";

    const PixelImage grass = *makeProceduralTexture("grass");
    const Color g = grass.color(10, 10);
    EXPECT_GT(g.g, g.r);
    EXPECT_GT(g.g, g.b);
}

TEST(ProceduralTextures, SoftDotFadesFromTheCentre) {
    const PixelImage dot = makeSoftDotTexture(32);
    EXPECT_GT(dot.at(16, 16)[3], 200);
    EXPECT_EQ(dot.at(0, 0)[3], 0);
    EXPECT_LT(dot.at(16, 2)[3], dot.at(16, 10)[3]);
}

} // namespace
