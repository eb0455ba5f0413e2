/*
 * Filters, oscillator corrections and buffer edits that the sound generators apply to float
 * samples. The three filter makers share one helper for the terms that depend on frequency and q,
 * and return a filter with cleared memory, so separate voices need separate filters. The buffer
 * functions work in place; for a loop, fold the overlap first and rotate afterwards, since
 * rotation relies on the ends already joining.
 */
#include "platform/audio/synth_dsp.h"

#include <algorithm>

namespace vexa::synth {
namespace {

struct Coefficients {
    float cosw, alpha;
};

Coefficients coefficients(float hz, float q, float sampleRate) {
    // Capping at 0.49 of the rate keeps w below half a turn, where the sine, and so alpha, stays
    // positive. At 22050 Hz the cap is 10804.5 Hz.
    const float w = kTau * std::min(hz, sampleRate * 0.49f) / sampleRate;
    return {std::cos(w), std::sin(w) / (2.0f * q)};
}

} // namespace

Biquad Biquad::lowpass(float hz, float q, float sampleRate) {
    const auto [c, alpha] = coefficients(hz, q, sampleRate);
    const float a0 = 1 + alpha;
    Biquad f;
    f.b0_ = (1 - c) / 2 / a0;
    f.b1_ = (1 - c) / a0;
    f.b2_ = f.b0_;
    f.a1_ = -2 * c / a0;
    f.a2_ = (1 - alpha) / a0;
    return f;
}

Biquad Biquad::highpass(float hz, float q, float sampleRate) {
    const auto [c, alpha] = coefficients(hz, q, sampleRate);
    const float a0 = 1 + alpha;
    Biquad f;
    f.b0_ = (1 + c) / 2 / a0;
    f.b1_ = -(1 + c) / a0;
    f.b2_ = f.b0_;
    f.a1_ = -2 * c / a0;
    f.a2_ = (1 - alpha) / a0;
    return f;
}

Biquad Biquad::bandpass(float hz, float q, float sampleRate) {
    const auto [c, alpha] = coefficients(hz, q, sampleRate);
    const float a0 = 1 + alpha;
    Biquad f;
    f.b0_ = alpha / a0;
    f.b1_ = 0;
    f.b2_ = -alpha / a0;
    f.a1_ = -2 * c / a0;
    f.a2_ = (1 - alpha) / a0;
    return f;
}

// Correction for the saw's jump, zero except within dt of the wrap. It climbs from 0 towards 1
// just before and from -1 to 0 just after, so subtracting it brings both sides of the jump to
// about 0.
float polyBlep(float phase, float dt) {
    if (phase < dt) {
        const float t = phase / dt;
        return t + t - t * t - 1.0f;
    }
    if (phase > 1.0f - dt) {
        const float t = (phase - 1.0f) / dt;
        return t * t + t + t + 1.0f;
    }
    return 0.0f;
}

// With width 0.3 the level is -1.4 for the first 0.3 of the cycle and 0.6 for the rest, which
// averages to 0.
float pulse(float phase, float dt, float width) {
    float shifted = phase + (1.0f - width);
    shifted -= std::floor(shifted);
    // The difference of two offset saws is a pulse with no DC: high for the
    // part of the cycle past width, low before.
    return saw(phase, dt) - saw(shifted, dt);
}

void normalise(std::vector<float>& x, float peak) {
    float m = 0;
    for (float s : x) m = std::max(m, std::fabs(s));
    if (m <= 0) return;
    const float g = peak / m;
    for (float& s : x) s *= g;
}

void softClip(std::vector<float>& x, float drive) {
    for (float& s : x) s = std::tanh(drive * s);
}

void fadeIn(std::vector<float>& x, std::size_t frames) {
    frames = std::min(frames, x.size());
    for (std::size_t i = 0; i < frames; ++i) x[i] *= static_cast<float>(i) / static_cast<float>(frames);
}

void fadeOut(std::vector<float>& x, std::size_t frames) {
    frames = std::min(frames, x.size());
    const std::size_t start = x.size() - frames;
    for (std::size_t i = 0; i < frames; ++i)
        x[start + i] *= 1.0f - static_cast<float>(i + 1) / static_cast<float>(frames);
}

void foldLoop(std::vector<float>& x, std::size_t loopFrames) {
    const std::size_t overlap = x.size() > loopFrames ? x.size() - loopFrames : 0;
    for (std::size_t i = 0; i < overlap; ++i) {
        const float t = (static_cast<float>(i) + 0.5f) / static_cast<float>(overlap);
        // The overlap's first frame, which followed the loop's last, starts at nearly full weight,
        // so frame 0 carries on from the end.
        const float in = std::sin(t * kTau / 4); // equal power
        const float out = std::cos(t * kTau / 4);
        x[i] = x[i] * in + x[loopFrames + i] * out;
    }
    x.resize(loopFrames);
}

void rotateToZeroCrossing(std::vector<float>& x, std::size_t searchFrames) {
    const std::size_t n = x.size();
    if (n < 2) return;
    const std::size_t reach = std::min(searchFrames, n / 2);
    std::size_t best = 0;
    float bestLevel = 1e9f;
    // Look on both sides of the current start: starting a little early keeps
    // the first attack whole.
    for (std::size_t k = 0; k < 2 * reach; ++k) {
        // With 22050 frames and a reach of 441, i runs from 21609 to 22049 and then from 0 to 440.
        // If no rising crossing turns up, best stays 0 and nothing moves.
        const std::size_t i = (n - reach + k) % n;
        const float before = x[(i + n - 1) % n];
        const float at = x[i];
        if (before < 0.0f && at >= 0.0f) {
            const float level = std::max(-before, at); // how far the last and first samples sit from zero
            if (level < bestLevel) {
                bestLevel = level;
                best = i;
            }
        }
    }
    std::rotate(x.begin(), x.begin() + static_cast<std::ptrdiff_t>(best), x.end());
}

} // namespace vexa::synth
