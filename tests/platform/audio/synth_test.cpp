/*
 * Checks the synthesised sounds for level, length, loop seams, late synthesis and repeatability. A
 * table of names and length bounds drives two parameterised tests, which read their clips from one
 * set built on first use and shared for the rest of the run. The plain tests build their own clips
 * by name instead, so they can look at a clip before its samples exist or compare two made
 * separately. The order of the table matters, as it is compared index by index with the names the
 * synth reports.
 */
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <ostream>
#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

namespace vexa {
namespace {

// Both bounds are inclusive. The name is also the suffix of the test's name, so GoogleTest needs
// it unique and made of letters, digits and underscores.
struct Expected {
    const char* name;
    float minLength, maxLength; // s
};

// What each sound is for decides its length.
const Expected kSounds[] = {
    {"engine", 0.9f, 1.1f},      {"skid", 0.5f, 2.0f},           {"impact_small", 0.15f, 0.6f},
    {"impact_big", 0.4f, 1.5f},  {"countdown_beep", 0.1f, 0.5f}, {"countdown_go", 0.3f, 1.2f},
    {"click", 0.01f, 0.15f},     {"wrong", 0.15f, 0.8f},         {"stamp", 0.5f, 2.0f},
    {"music_menu", 8.0f, 16.0f}, {"music_race", 8.0f, 16.0f},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// Expected; without it a failure would print the struct's raw bytes.
void PrintTo(const Expected& e, std::ostream* os) {
    *os << e.name;
}

class SynthesisedSound : public ::testing::TestWithParam<Expected> {
protected:
    static const AudioClip& clipFor(const std::string& name) {
        // Static, so the whole set is synthesised once and the returned references stay valid
        // between tests.
        static std::vector<AudioClip> set = synthesiseSoundSet();
        auto it = std::find_if(set.begin(), set.end(), [&](const AudioClip& c) { return c.name() == name; });
        if (it == set.end()) throw std::runtime_error("missing " + name);
        return *it;
    }
};

TEST_P(SynthesisedSound, IsAudibleFiniteAndWithinFullScale) {
    const Expected& e = GetParam();
    const AudioClip& c = clipFor(e.name);
    EXPECT_EQ(c.sampleRate(), kSynthSampleRate);
    EXPECT_EQ(c.channels(), 1);
    EXPECT_GE(c.length(), e.minLength);
    EXPECT_LE(c.length(), e.maxLength);

    double sumSquares = 0;
    float peak = 0;
    // Counted here and checked once after the loop, so a broken clip gives one failure instead of
    // one for each bad sample.
    std::size_t bad = 0;
    for (float s : c.floatSamples()) {
        if (!std::isfinite(s) || std::fabs(s) > 1.0f) ++bad;
        // std::max keeps its first argument when compared with NaN, so the peak alone would not
        // show one.
        peak = std::max(peak, std::fabs(s));
        sumSquares += static_cast<double>(s) * s;
    }
    EXPECT_EQ(bad, 0u) << "samples that are NaN, infinite or past full scale";
    EXPECT_GT(peak, 0.5f);
    // The RMS catches what the peak misses: one full-scale spike in 10,000 silent samples has a
    // peak of 1 but an RMS of only 0.01. Dividing by frames is right because the clip has one
    // channel.
    EXPECT_GT(std::sqrt(sumSquares / static_cast<double>(c.frameCount())), 0.03);
}

TEST_P(SynthesisedSound, StartsAndEndsNearZeroWithoutAClickAtTheLoopPoint) {
    const Expected& e = GetParam();
    const AudioClip& c = clipFor(e.name);
    const auto s = c.floatSamples();
    // Must stop the test here: front() and back() need a sample, and size() - 1 below would wrap
    // on an empty clip.
    ASSERT_GT(s.size(), 2u);
    const bool loop = isLoopClip(e.name);
    const float edge = loop ? 0.05f : 0.01f;
    EXPECT_LT(std::fabs(s.front()), edge);
    EXPECT_LT(std::fabs(s.back()), edge);
    if (!loop) return;
    // Played looped, the step from the last sample to the first must be no
    // bigger than the steps the sound makes anyway.
    std::vector<float> steps(s.size() - 1);
    for (std::size_t i = 1; i < s.size(); ++i) steps[i - 1] = std::fabs(s[i] - s[i - 1]);
    // Puts the 90th percentile at its index without a full sort: of 1000 steps, index 900 has 900
    // before it that are no larger.
    std::nth_element(steps.begin(), steps.begin() + static_cast<long>(steps.size() * 9 / 10), steps.end());
    const float typical = steps[steps.size() * 9 / 10];
    EXPECT_LE(std::fabs(s.front() - s.back()), typical) << "the loop point clicks";
}

INSTANTIATE_TEST_SUITE_P(Set, SynthesisedSound, ::testing::ValuesIn(kSounds),
                         [](const ::testing::TestParamInfo<Expected>& p) {
                             return std::string(p.param.name);
                         });

TEST(Synth, TheSetIsExactlyTheNamedSoundsAndLoopsAreMarked) {
    const auto names = synthesisedClipNames();
    // Fatal on a mismatch, because the loop below indexes kSounds by the size of names.
    ASSERT_EQ(names.size(), std::size(kSounds));
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(names[i], kSounds[i].name);
    for (const char* loop : {"engine", "skid", "music_menu", "music_race"})
        EXPECT_TRUE(isLoopClip(loop)) << loop;
    for (const char* once : {"click", "stamp", "impact_big", "countdown_go"})
        EXPECT_FALSE(isLoopClip(once)) << once;
    EXPECT_FALSE(isLoopClip("nothing"));
    EXPECT_THROW(synthesiseClip("nothing"), std::invalid_argument);
}

TEST(Synth, ClipsKnowTheirLengthBeforeAnythingIsSynthesised) {
    for (std::string_view name : synthesisedClipNames()) {
        SCOPED_TRACE(name);
        const AudioClip c = synthesiseClip(name);
        EXPECT_FALSE(c.samplesMade());
        const std::size_t announced = c.frameCount();
        EXPECT_GT(c.length(), 0.0f);
        EXPECT_FALSE(c.samplesMade()) << "the length alone synthesised the clip";
        EXPECT_EQ(c.floatSamples().size(), announced); // the recipe makes what its clip announced
        EXPECT_TRUE(c.samplesMade());
    }
}

TEST(Synth, SameSoundEveryRun) {
    for (const char* name : {"engine", "skid", "impact_big", "music_menu"}) {
        const AudioClip a = synthesiseClip(name);
        const AudioClip b = synthesiseClip(name);
        // The four-iterator form also fails on different lengths. Samples must match exactly, with
        // no tolerance.
        EXPECT_TRUE(std::equal(a.floatSamples().begin(), a.floatSamples().end(), b.floatSamples().begin(),
                               b.floatSamples().end()))
            << name;
    }
}

// Normalised autocorrelation of x at a lag.
double correlation(std::span<const float> x, std::size_t lag) {
    // Only the overlapping pairs count, and dividing by both energies keeps the result within -1
    // to 1 whatever the volume. Silence, or a lag past the end, gives 0/0, a NaN that fails either
    // comparison below.
    double xy = 0, xx = 0, yy = 0;
    for (std::size_t i = 0; i + lag < x.size(); ++i) {
        xy += static_cast<double>(x[i]) * x[i + lag];
        xx += static_cast<double>(x[i]) * x[i];
        yy += static_cast<double>(x[i + lag]) * x[i + lag];
    }
    return xy / std::sqrt(xx * yy);
}

TEST(Synth, EngineRepeatsAtItsFiringCycleSoPitchReadsAsRevs) {
    const AudioClip engine = synthesiseClip("engine");
    // The uneven firing repeats every two firings; half-way it does not.
    const auto cycle = static_cast<std::size_t>(2 * kSynthSampleRate / synth::kEngineFiringHz + 0.5f);
    EXPECT_GT(correlation(engine.floatSamples(), cycle), 0.6);
    // A quarter of the cycle is half of one firing interval. This bound rules out a signal that
    // resembles itself at every lag and would pass the check above.
    EXPECT_LT(correlation(engine.floatSamples(), cycle / 4), 0.3);
}

} // namespace
} // namespace vexa
